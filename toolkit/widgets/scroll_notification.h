// Notifications bubble from a context up the element tree to NotificationListener widgets; a
// listener that returns true stops them. Scroll notifications report the life of a scroll
// (start, updates, overscroll, end) with a snapshot of the metrics and their depth: the number
// of scrollables between the one that scrolled and the listener (0 for the listener right
// around it).
#pragma once

#include <functional>

#include "toolkit/widgets/framework.h"
#include "toolkit/widgets/scroll_physics.h"

namespace ui {

class Notification {
 public:
  virtual ~Notification() = default;
  // Bubbles from `target` (exclusive) to the root.
  void dispatch(BuildContext& target);

 protected:
  // Called for each ancestor element passed on the way up.
  virtual void visitAncestor(Element& element) { (void)element; }
};

class NotificationListenerBase : public ProxyWidget {
 public:
  using ProxyWidget::ProxyWidget;
  // True stops the notification.
  virtual bool handle(const Notification& notification) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

template <class T>
class NotificationListener final : public NotificationListenerBase {
 public:
  struct Props {
    KeyRef key;
    std::function<bool(const T&)> onNotification;
    WidgetRef child;
  };
  explicit NotificationListener(Props p) : NotificationListenerBase(p.key, p.child), onNotification_(std::move(p.onNotification)) {}
  bool handle(const Notification& notification) const override {
    const T* typed = dynamic_cast<const T*>(&notification);
    return typed && onNotification_ && onNotification_(*typed);
  }

 private:
  std::function<bool(const T&)> onNotification_;
};

class ScrollNotification : public Notification {
 public:
  ScrollMetrics metrics;
  int depth = 0;
  // The Scrollable that scrolled.
  BuildContext* context = nullptr;

 protected:
  void visitAncestor(Element& element) override;
};

class ScrollStartNotification final : public ScrollNotification {
 public:
  bool fromDrag = false;
};
class ScrollUpdateNotification final : public ScrollNotification {
 public:
  double scrollDelta = 0;
  bool fromDrag = false;
};
class OverscrollNotification final : public ScrollNotification {
 public:
  double overscroll = 0;  // the part of a move the physics refused
  double velocity = 0;
};
class ScrollEndNotification final : public ScrollNotification {};

}  // namespace ui
