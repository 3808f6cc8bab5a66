// Focus and FocusScope: the widgets that put FocusNodes into the focus tree. Each attaches its
// node below the node of the nearest enclosing Focus/FocusScope (the root scope when there is
// none) and detaches it when it leaves the tree. A node passed in props belongs to the caller;
// otherwise the widget's state owns one. Descendants find the node with Focus::of and rebuild
// when its focus changes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class Focus final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    FocusNode* focusNode = nullptr;  // not owned; null: the widget makes one
    bool autofocus = false;          // takes the focus when its scope has none yet
    FocusNode::KeyHandler onKeyEvent;
    std::function<void(bool hasFocus)> onFocusChange;
    std::optional<bool> canRequestFocus;
    std::optional<bool> skipTraversal;
    std::optional<bool> descendantsAreFocusable;
    std::optional<double> traversalOrder;
    std::string debugLabel;
    WidgetRef child;
  };
  explicit Focus(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The node of the nearest Focus or FocusScope above (rebuilding `context` when it changes).
  static FocusNode* maybeOf(BuildContext& context);
  static FocusNode& of(BuildContext& context);

 private:
  Props props_;
};

class FocusScope final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    FocusScopeNode* node = nullptr;  // not owned; null: the widget makes one
    bool autofocus = false;
    FocusNode::KeyHandler onKeyEvent;
    std::function<void(bool hasFocus)> onFocusChange;
    std::optional<bool> canRequestFocus;
    std::string debugLabel;
    WidgetRef child;
  };
  explicit FocusScope(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The nearest scope node above `context` (the root scope when there is none).
  static FocusScopeNode& of(BuildContext& context);

 private:
  Props props_;
};

// Shows whether the keyboard focus highlight should be drawn (true only after keyboard use):
// `builder(context, showHighlight)` rebuilds when the highlight mode changes.
class FocusHighlightBuilder final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::function<WidgetRef(BuildContext&, bool showHighlight)> builder;
  };
  explicit FocusHighlightBuilder(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

}  // namespace ui
