// PageStorage: remembers values (scroll offsets) of widgets that leave the tree, so that a
// list rebuilt later (switching tabs, coming back to a page) reopens where it was. Scrollables
// with a pageStorageKey save their offset into the nearest bucket when they go and read it when
// they come back. The bucket belongs to whoever puts the PageStorage into the tree.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "toolkit/widgets/framework.h"

namespace ui {

class PageStorageBucket {
 public:
  void write(const std::string& id, double value) { values_[id] = value; }
  std::optional<double> read(const std::string& id) const;

 private:
  std::map<std::string, double> values_;
};

class PageStorage final : public InheritedWidget {
 public:
  struct Props {
    KeyRef key;
    PageStorageBucket* bucket = nullptr;  // not owned
    WidgetRef child;
  };
  explicit PageStorage(Props p) : InheritedWidget(p.key, p.child), bucket_(p.bucket) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const PageStorage&>(old).bucket_ != bucket_;
  }
  // The nearest bucket above, or null.
  static PageStorageBucket* of(BuildContext& context);

 private:
  PageStorageBucket* bucket_;
};

}  // namespace ui
