// Inherited themes that can be carried across a tree boundary. A route's page is built under the
// navigator's overlay, not under the widget that pushed it, so themes provided between the
// navigator and the pushing widget are invisible to it. InheritedTheme::capture collects those
// themes at the pushing context; CapturedThemes::wrap re-applies them around the page.
//
// Loop thread only. CapturedThemes holds the theme widgets (shared immutable values).
#pragma once

#include <memory>
#include <vector>

#include "toolkit/widgets/framework.h"

namespace ui {

class CapturedThemes;

// An InheritedWidget that can rebuild itself around another child with the same data.
class InheritedTheme : public InheritedWidget {
 public:
  using InheritedWidget::InheritedWidget;
  // A copy of this theme (same data, no key) around `child`. `context` is where the copy is built.
  virtual WidgetRef wrap(BuildContext& context, WidgetRef child) const = 0;

  // Every InheritedTheme above `from` up to (not including) the element `to`; every ancestor
  // when `to` is null or not above `from`. For each theme type only the closest is kept: the
  // farther ones are shadowed anyway.
  static CapturedThemes capture(BuildContext& from, const BuildContext* to);
};

class CapturedThemes {
 public:
  CapturedThemes() = default;
  // `themes` closest to the capturing context first.
  explicit CapturedThemes(std::vector<std::shared_ptr<const InheritedTheme>> themes) : themes_(std::move(themes)) {}

  // `child` under the captured themes, the closest ancestor innermost. With nothing captured,
  // `child` itself.
  WidgetRef wrap(WidgetRef child) const;
  bool empty() const { return themes_.empty(); }
  const std::vector<std::shared_ptr<const InheritedTheme>>& themes() const { return themes_; }

 private:
  std::vector<std::shared_ptr<const InheritedTheme>> themes_;
};

}  // namespace ui
