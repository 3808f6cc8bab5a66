#include "toolkit/rendering/flex.h"

#include <gtest/gtest.h>

#include "toolkit/rendering/proxy_box.h"
#include "toolkit/rendering/view.h"

namespace ui {
namespace {

std::unique_ptr<RenderBox> fixed(double w, double h) {
  return std::make_unique<RenderConstrainedBox>(BoxConstraints::tight({w, h}));
}

// Lays `root` out in a view of `size`; the pipeline owner comes with the fixture.
struct Pipeline {
  PipelineOwner owner;
  RenderView view;
  explicit Pipeline(Size size) : view(ViewConfiguration{size, 1.0}) {
    owner.setRootNode(&view);
    view.prepareInitialFrame();
  }
  ~Pipeline() { owner.setRootNode(nullptr); }
  void frame() {
    owner.flushLayout();
    owner.flushCompositingBits();
    owner.flushPaint();
  }
};

TEST(RenderFlex, MainAxisAlignmentTable) {
  // 100 wide row, two 20x10 children:
  //   start:        [AA][BB]......
  //   end:          ......[AA][BB]
  //   center:       ...[AA][BB]...
  //   spaceBetween: [AA]......[BB]
  //   spaceEvenly:  ..[AA]..[BB]..
  struct Case {
    const char* name;
    MainAxisAlignment alignment;
    double first;
    double second;
  };
  const Case cases[] = {
      {"start", MainAxisAlignment::start, 0, 20},
      {"end", MainAxisAlignment::end, 60, 80},
      {"center", MainAxisAlignment::center, 30, 50},
      {"spaceBetween", MainAxisAlignment::spaceBetween, 0, 80},
      {"spaceAround", MainAxisAlignment::spaceAround, 15, 65},
      {"spaceEvenly", MainAxisAlignment::spaceEvenly, 20, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipeline p({100, 10});
    auto* flex = static_cast<RenderFlex*>(p.view.setChild(std::make_unique<RenderFlex>(RenderFlex::Props{.mainAxisAlignment = c.alignment})));
    RenderBox* a = flex->add(fixed(20, 10));
    RenderBox* b = flex->add(fixed(20, 10));
    p.frame();
    EXPECT_EQ(a->localToGlobal({}).dx, c.first);
    EXPECT_EQ(b->localToGlobal({}).dx, c.second);
  }
}

TEST(RenderFlex, RightToLeftRowsStartAtTheRight) {
  Pipeline p({100, 10});
  auto* flex = static_cast<RenderFlex*>(
      p.view.setChild(std::make_unique<RenderFlex>(RenderFlex::Props{.textDirection = TextDirection::rtl})));
  RenderBox* a = flex->add(fixed(20, 10));
  p.frame();
  EXPECT_EQ(a->localToGlobal({}).dx, 80);
}

TEST(RenderObject, RelayoutBoundaryKeepsALeafChangeLocal) {
  Pipeline p({100, 100});
  auto* column = static_cast<RenderFlex*>(p.view.setChild(std::make_unique<RenderFlex>(RenderFlex::Props{.direction = Axis::vertical})));
  auto* leafParent = static_cast<RenderConstrainedBox*>(column->add(fixed(50, 50)));
  auto* leaf = static_cast<RenderConstrainedBox*>(leafParent->setChild(std::make_unique<RenderConstrainedBox>(BoxConstraints())));
  p.frame();
  p.owner.resetStats();
  // The tight parent makes the leaf a relayout boundary: only the leaf lays out again.
  leaf->setAdditionalConstraints(BoxConstraints::tightFor(10.0, 10.0));
  p.frame();
  EXPECT_EQ(p.owner.stats().layouts, 1);
  EXPECT_FALSE(column->needsLayout());
}

}  // namespace
}  // namespace ui
