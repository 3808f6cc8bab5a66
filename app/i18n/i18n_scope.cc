#include "app/i18n/i18n_scope.h"

#include <functional>

#include "app/i18n/i18n.h"
#include "toolkit/animation/scheduler.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {
namespace {

// Carries the scope's language to the views below; they rebuild when it changes.
class I18nInheritedLanguage final : public ui::InheritedWidget {
 public:
  I18nInheritedLanguage(AppLanguage language, ui::WidgetRef child)
      : InheritedWidget(nullptr, std::move(child)), language_(language) {}
  AppLanguage language() const { return language_; }
  bool updateShouldNotify(const ui::InheritedWidget& oldWidget) const override {
    return static_cast<const I18nInheritedLanguage&>(oldWidget).language_ != language_;
  }

 private:
  AppLanguage language_;
};

void markSubtreeNeedsBuild(ui::Element& element) {
  element.visitChildren([](ui::Element& child) {
    child.markNeedsBuild();
    markSubtreeNeedsBuild(child);
  });
}

class I18nScopeState final : public ui::StateOf<I18nScope> {
 public:
  void initState() override {
    i18n_ = widget().props().i18n ? widget().props().i18n : &I18n::instance();
    language_ = i18n_->currentLanguage();
    subscription_ = i18n_->addListener([this] { onLanguageChanged(); });
  }

  void dispose() noexcept override {
    subscription_.reset();
    *alive_ = false;
  }

  ui::WidgetRef build(ui::BuildContext&) override {
    return std::make_shared<I18nInheritedLanguage>(language_, widget().props().child);
  }

 private:
  void onLanguageChanged() {
    if (!mounted()) return;
    ui::Scheduler* scheduler = ui::Scheduler::instanceOrNull();
    if (scheduler && scheduler->phase() == ui::SchedulerPhase::persistentCallbacks) {
      // Marking elements dirty while the frame builds, lays out or paints is not allowed:
      // apply the change right after this frame.
      std::weak_ptr<bool> alive = alive_;
      scheduler->addPostFrameCallback([this, alive](ui::Duration) {
        const std::shared_ptr<bool> live = alive.lock();
        if (live && *live) onLanguageChanged();
      });
      return;
    }
    setState([this] { language_ = i18n_->currentLanguage(); });
    markSubtreeNeedsBuild(static_cast<ui::Element&>(context()));
  }

  I18n* i18n_ = nullptr;
  AppLanguage language_ = AppLanguage::en;
  ui::Subscription subscription_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<ui::State> I18nScope::createState() const {
  return std::make_unique<I18nScopeState>();
}

AppLanguage languageOf(ui::BuildContext& context) {
  if (const auto* scope = context.dependOnInherited<I18nInheritedLanguage>()) {
    return scope->language();
  }
  return I18n::instance().currentLanguage();
}

}  // namespace hf
