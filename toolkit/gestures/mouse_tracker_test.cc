#include "toolkit/gestures/mouse_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/rendering/box.h"

namespace ui {
namespace {

class Region final : public RenderBox, public MouseTrackerAnnotation {
 public:
  Region(std::string name, MouseCursor cursor, std::vector<std::string>* log)
      : name_(std::move(name)), cursor_(std::move(cursor)), log_(log) {}
  const char* typeName() const override { return "Region"; }
  void onMouseEnter(const PointerEvent&) override { log_->push_back("enter " + name_); }
  void onMouseExit(const PointerEvent&) override { log_->push_back("exit " + name_); }
  MouseCursor mouseCursor() const override { return cursor_; }

 private:
  std::string name_;
  MouseCursor cursor_;
  std::vector<std::string>* log_;
};

TEST(MouseTracker, EntersOuterFirstExitsInnerFirstAndPicksTheInnermostCursor) {
  std::vector<std::string> log;
  Region outer("outer", MouseCursor::click(), &log);
  Region inner("inner", MouseCursor::defer(), &log);
  Region other("other", MouseCursor::text(), &log);
  MouseTracker tracker;
  std::vector<std::string> cursors;
  auto setCursor = [&](const std::string& c) { cursors.push_back(c); };
  auto hover = [&](std::vector<Region*> path) {
    HitTestResult result;
    for (Region* r : path) result.add(*r, {});
    tracker.updateWithEvent({.type = PointerEvent::Type::hover, .kind = PointerDeviceKind::mouse}, result, setCursor);
  };

  hover({&inner, &outer});
  EXPECT_EQ(log, (std::vector<std::string>{"enter outer", "enter inner"}));
  EXPECT_EQ(tracker.currentCursor(), "pointer") << "the inner region defers to the outer one";
  hover({&inner, &outer});
  EXPECT_EQ(log.size(), 2u) << "staying inside sends nothing";
  hover({&other});
  EXPECT_EQ(log, (std::vector<std::string>{"enter outer", "enter inner", "exit inner", "exit outer", "enter other"}));
  hover({});
  EXPECT_EQ(cursors, (std::vector<std::string>{"pointer", "text", "default"}));

  log.clear();
  hover({&outer});
  tracker.updateWithEvent({.type = PointerEvent::Type::exit, .kind = PointerDeviceKind::mouse}, HitTestResult{}, setCursor);
  EXPECT_EQ(log, (std::vector<std::string>{"enter outer", "exit outer"}));
  EXPECT_FALSE(tracker.mouseIsConnected());

  log.clear();
  HitTestResult touched;
  touched.add(outer, {});
  tracker.updateWithEvent({.type = PointerEvent::Type::down, .kind = PointerDeviceKind::touch}, touched, setCursor);
  EXPECT_TRUE(log.empty()) << "touches do not hover";
}

}  // namespace
}  // namespace ui
