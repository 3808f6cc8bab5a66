#include "toolkit/rendering/sliver.h"

#include <gtest/gtest.h>

#include "toolkit/rendering/proxy_box.h"
#include "toolkit/rendering/view.h"
#include "toolkit/rendering/viewport.h"

namespace ui {
namespace {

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

class Offset0 final : public ViewportOffset {
 public:
  double pixels() const override { return pixels_; }
  bool applyViewportDimension(double d) override {
    viewport = d;
    return true;
  }
  bool applyContentDimensions(double, double max) override {
    maxExtent = max;
    return true;
  }
  void correctBy(double c) override { pixels_ += c; }
  void jumpTo(double p) {
    pixels_ = p;
    notifyListeners();
  }
  double viewport = 0;
  double maxExtent = 0;

 private:
  double pixels_ = 0;
};

// Rows of `heights[i]` (or 50), `count` of them; counts what it builds and removes.
class Manager final : public RenderSliverBoxChildManager {
 public:
  explicit Manager(int count) : count_(count) {}
  void createChild(int index) override {
    if (index >= count_) return;
    ++built;
    const double h = index < int(heights.size()) ? heights[std::size_t(index)] : 50;
    sliver->insertChildAt(std::make_unique<RenderConstrainedBox>(BoxConstraints::tightFor(std::nullopt, h)), index);
  }
  void removeChild(RenderBox& child) override {
    ++removed;
    sliver->removeChild(child);
  }
  std::optional<int> childCount() const override { return count_; }
  RenderSliverList* sliver = nullptr;
  std::vector<double> heights;
  int built = 0;
  int removed = 0;

 private:
  int count_;
};

std::pair<int, int> shownRange(const RenderSliverList& list) {
  return {RenderSliverList::indexOf(*list.children().front()), RenderSliverList::indexOf(*list.children().back())};
}

TEST(RenderSliverList, BuildsOnlyTheVisibleRowsAndTheCacheAndReusesThemWhileScrolling) {
  struct Case {
    const char* name;
    std::optional<double> itemExtent;
  };
  for (const Case& c : {Case{"fixed extent", 50.0}, Case{"measured rows", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    Pipeline p({100, 300});
    Offset0 offset;
    Manager manager(10000);
    auto viewport = std::make_unique<RenderViewport>(AxisDirection::down, offset);
    auto list = std::make_unique<RenderSliverList>(manager, c.itemExtent);
    manager.sliver = list.get();
    RenderSliverList* sliver = list.get();
    viewport->insertChild(std::move(list), nullptr);
    p.view.setChild(std::move(viewport));
    p.frame();
    // 300 visible + 250 cache below: rows 0..10.
    EXPECT_EQ(shownRange(*sliver), (std::pair<int, int>{0, 10}));
    EXPECT_EQ(offset.viewport, 300);
    EXPECT_EQ(offset.maxExtent, 10000 * 50 - 300);

    const int built = manager.built;
    offset.jumpTo(100);  // two rows further: two new rows at the end, none before the cache
    p.frame();
    EXPECT_EQ(shownRange(*sliver), (std::pair<int, int>{0, 12}));
    EXPECT_EQ(manager.built - built, 2);

    offset.jumpTo(250000);  // far away: starts again from an estimate, builds only what shows
    p.frame();
    EXPECT_EQ(shownRange(*sliver), (std::pair<int, int>{4995, 5010}));
    EXPECT_EQ(RenderSliverList::indexOf(*sliver->children().front()), 4995);
  }
}

TEST(RenderSliverList, CorrectsTheScrollOffsetWhenRowsBeforeWereMisjudged) {
  Pipeline p({100, 300});
  Offset0 offset;
  Manager manager(100);
  auto viewport = std::make_unique<RenderViewport>(AxisDirection::down, offset, 0);
  auto list = std::make_unique<RenderSliverList>(manager);
  manager.sliver = list.get();
  RenderSliverList* sliver = list.get();
  viewport->insertChild(std::move(list), nullptr);
  p.view.setChild(std::move(viewport));
  p.frame();
  offset.jumpTo(2500);  // estimated from 50-pixel rows: row 50 is placed at 2500
  p.frame();
  EXPECT_EQ(RenderSliverList::indexOf(*sliver->children().front()), 50);
  // The rows before turn out to be 100 tall: scrolling back up reaches row 0 early, at a
  // negative offset, and the list shifts everything so that row 0 starts at 0.
  manager.heights.assign(50, 100);
  for (int step = 0; step < 25; ++step) {
    offset.jumpTo(offset.pixels() - 100);
    p.frame();
  }
  // Row 25 was on top at 0 before the correction; it still is, now at its true offset.
  RenderBox* top = sliver->childForIndex(25);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(sliver->childScrollOffset(*top), 2500);
  EXPECT_EQ(offset.pixels(), 2500) << "the rows on screen stayed where they were";
}

}  // namespace
}  // namespace ui
