// Sliver widgets for CustomScrollView: a box as a sliver, and lazy lists whose children are
// built from a delegate only when they come near the viewport (and destroyed when they leave
// it, unless the built widget is a KeepAlive that asks to stay).
#pragma once

#include <functional>
#include <optional>

#include "toolkit/rendering/sliver.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class SliverToBoxAdapter final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    WidgetRef child;
  };
  explicit SliverToBoxAdapter(Props p) : SingleChildRenderObjectWidget(p.key, p.child) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
};

// Builds the children of a lazy list. `builder` returns null past the end when childCount is
// not given.
struct SliverChildDelegate {
  std::function<WidgetRef(BuildContext&, int index)> builder;
  std::optional<int> childCount;
  // Each child gets its own repaint boundary (scrolling then only moves layers).
  bool addRepaintBoundaries = true;
  // A list of ready-made children.
  static SliverChildDelegate list(std::vector<WidgetRef> children);
};

class SliverList final : public RenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    SliverChildDelegate delegate;
    std::optional<double> itemExtent;  // every child this long: faster layout
    std::optional<SliverGridLayout> grid;  // tiles in rows instead of a list (SliverGrid)
  };
  explicit SliverList(Props p) : RenderObjectWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<Element> createElement() const override;
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

// A lazy grid of equal tiles.
class SliverGrid final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    SliverChildDelegate delegate;
    SliverGridLayout layout;
  };
  explicit SliverGrid(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

// A header `maxExtent` long that shrinks to `minExtent` as the content scrolls under it; a
// pinned one then stays at the leading edge (a sticky section header or toolbar), otherwise it
// scrolls away. The child is laid out at the header's current extent.
class SliverPersistentHeader final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    double minExtent = 0;
    double maxExtent = 0;
    bool pinned = true;
    WidgetRef child;
  };
  explicit SliverPersistentHeader(Props p) : SingleChildRenderObjectWidget(p.key, p.child), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

// Returned by a lazy list's builder around a row: while `keepAlive` the row (its state
// included) survives scrolling out of the cache area.
class KeepAlive final : public ParentDataWidget {
 public:
  struct Props {
    KeyRef key;
    bool keepAlive = true;
    WidgetRef child;
  };
  explicit KeepAlive(Props p) : ParentDataWidget(p.key, p.child), keepAlive_(p.keepAlive) {}
  bool keepAlive() const { return keepAlive_; }
  void applyParentData(RenderObject& renderObject) const override;

 private:
  bool keepAlive_;
};

}  // namespace ui
