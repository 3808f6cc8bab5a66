#include "toolkit/widgets/inherited_theme.h"

#include <set>
#include <typeindex>

namespace ui {

namespace {

// Builds the captured themes around the child with its own context.
class CapturedThemesScope final : public StatelessWidget {
 public:
  CapturedThemesScope(std::vector<std::shared_ptr<const InheritedTheme>> themes, WidgetRef child)
      : themes_(std::move(themes)), child_(std::move(child)) {}
  WidgetRef build(BuildContext& context) const override {
    WidgetRef result = child_;
    for (const auto& theme : themes_) result = theme->wrap(context, std::move(result));
    return result;
  }

 private:
  std::vector<std::shared_ptr<const InheritedTheme>> themes_;
  WidgetRef child_;
};

}  // namespace

CapturedThemes InheritedTheme::capture(BuildContext& from, const BuildContext* to) {
  std::vector<std::shared_ptr<const InheritedTheme>> themes;
  std::set<std::type_index> seen;
  from.visitAncestorElements([&](Element& ancestor) {
    if (&ancestor == to) return false;
    if (const auto* theme = dynamic_cast<const InheritedTheme*>(&ancestor.widget())) {
      if (seen.insert(std::type_index(typeid(*theme))).second) {
        themes.push_back(std::static_pointer_cast<const InheritedTheme>(theme->shared_from_this()));
      }
    }
    return true;
  });
  return CapturedThemes(std::move(themes));
}

WidgetRef CapturedThemes::wrap(WidgetRef child) const {
  if (themes_.empty()) return child;
  return std::make_shared<const CapturedThemesScope>(themes_, std::move(child));
}

}  // namespace ui
