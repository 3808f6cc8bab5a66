// Scroll views: a Scrollable around a viewport. CustomScrollView shows a list of slivers;
// SingleChildScrollView one box of any length; Viewport is the bare sliver viewport for
// custom scrollables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/scrollable.h"

namespace ui {

class Viewport final : public MultiChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    AxisDirection axisDirection = AxisDirection::down;
    ViewportOffset* offset = nullptr;  // required; not owned
    double cacheExtent = 250;
    Clip clipBehavior = Clip::hardEdge;
    std::vector<WidgetRef> slivers;
  };
  explicit Viewport(Props p) : MultiChildRenderObjectWidget(p.key, p.slivers), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

// What every scroll view takes.
struct ScrollViewOptions {
  Axis scrollDirection = Axis::vertical;
  bool reverse = false;
  ScrollController* controller = nullptr;
  std::shared_ptr<const ScrollPhysics> physics;
  DragStartBehavior dragStartBehavior = DragStartBehavior::start;
  std::string pageStorageKey;
  AxisDirection axisDirection() const;
};

class CustomScrollView final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    ScrollViewOptions scroll;
    double cacheExtent = 250;
    std::vector<WidgetRef> slivers;
  };
  explicit CustomScrollView(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

class SingleChildScrollView final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    ScrollViewOptions scroll;
    EdgeInsets padding;
    WidgetRef child;
  };
  explicit SingleChildScrollView(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

}  // namespace ui
