// ListView: a scrolling list of rows along one axis. Rows come from `children` (all built at
// once) or, lazily, from `itemBuilder` (rows are built only when they come near the viewport
// and destroyed when they leave it, so lists of any length cost what shows). With
// `separatorBuilder` a separator is built between every two rows. `itemExtent` gives every row
// the same length and makes layout cheaper.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "toolkit/widgets/scroll_view.h"

namespace ui {

class ListView final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    ScrollViewOptions scroll;
    std::vector<WidgetRef> children;
    std::function<WidgetRef(BuildContext&, int index)> itemBuilder;
    std::optional<int> itemCount;  // unknown: the builder returns null after the last row
    std::function<WidgetRef(BuildContext&, int index)> separatorBuilder;  // after row `index`
    std::optional<double> itemExtent;
    double cacheExtent = 250;
    bool addRepaintBoundaries = true;
  };
  explicit ListView(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

}  // namespace ui
