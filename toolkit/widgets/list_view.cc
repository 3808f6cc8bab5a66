#include "toolkit/widgets/list_view.h"

#include "toolkit/widgets/sliver.h"

namespace ui {

WidgetRef ListView::build(BuildContext&) const {
  SliverChildDelegate delegate;
  if (props_.itemBuilder) {
    auto item = props_.itemBuilder;
    if (auto separator = props_.separatorBuilder) {
      // Even children are rows, odd ones the separators between them.
      delegate.builder = [item, separator](BuildContext& context, int index) -> WidgetRef {
        return index % 2 == 0 ? item(context, index / 2) : separator(context, index / 2);
      };
      if (props_.itemCount) delegate.childCount = std::max(0, *props_.itemCount * 2 - 1);
    } else {
      delegate.builder = item;
      delegate.childCount = props_.itemCount;
    }
  } else {
    delegate = SliverChildDelegate::list(props_.children);
  }
  delegate.addRepaintBoundaries = props_.addRepaintBoundaries;
  return make<CustomScrollView>({
      .scroll = props_.scroll,
      .cacheExtent = props_.cacheExtent,
      .slivers = {make<SliverList>({.delegate = std::move(delegate),
                                    .itemExtent = props_.separatorBuilder ? std::nullopt : props_.itemExtent})},
  });
}

}  // namespace ui
