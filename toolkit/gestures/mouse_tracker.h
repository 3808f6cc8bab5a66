// Mouse cursors and the tracking of which mouse regions the mouse is over. After every mouse
// event has reached its hit-test targets, the tracker compares the annotations on the path with
// the previous set: regions left get onMouseExit (innermost first), regions entered get
// onMouseEnter (outermost first), and the cursor becomes that of the innermost region that does
// not defer (the basic arrow when all defer). Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/rendering/hit_test.h"

namespace ui {

// A pointer shape by its CSS name (what the embedder's setCursor takes), or "defer": let the
// region behind decide.
class MouseCursor {
 public:
  explicit MouseCursor(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool defers() const { return name_ == "defer"; }
  bool operator==(const MouseCursor&) const = default;

  static MouseCursor defer() { return MouseCursor("defer"); }
  static MouseCursor basic() { return MouseCursor("default"); }
  static MouseCursor click() { return MouseCursor("pointer"); }
  static MouseCursor text() { return MouseCursor("text"); }
  static MouseCursor forbidden() { return MouseCursor("not-allowed"); }
  static MouseCursor grab() { return MouseCursor("grab"); }
  static MouseCursor grabbing() { return MouseCursor("grabbing"); }
  static MouseCursor move() { return MouseCursor("move"); }
  static MouseCursor wait() { return MouseCursor("wait"); }
  static MouseCursor help() { return MouseCursor("help"); }
  static MouseCursor precise() { return MouseCursor("crosshair"); }
  static MouseCursor resizeColumn() { return MouseCursor("col-resize"); }
  static MouseCursor resizeRow() { return MouseCursor("row-resize"); }
  static MouseCursor none() { return MouseCursor("none"); }

 private:
  std::string name_;
};

// Implemented by render objects that want enter/hover/exit notifications and set the cursor.
// Every notification carries localPosition in the annotation's coordinates (an exit uses the
// transform of the last event that hit it).
class MouseTrackerAnnotation {
 public:
  virtual ~MouseTrackerAnnotation() = default;
  virtual void onMouseEnter(const PointerEvent& event) { (void)event; }
  virtual void onMouseExit(const PointerEvent& event) { (void)event; }
  // A hover over this region (after any enter); localPosition is in the region's space.
  virtual void onMouseHover(const PointerEvent& event) { (void)event; }
  virtual MouseCursor mouseCursor() const { return MouseCursor::defer(); }
};

class MouseTracker {
 public:
  using CursorHandler = std::function<void(const std::string& name)>;

  // Updates the regions under the mouse after `event` was dispatched along `path` (events of
  // other devices are ignored; an exit event leaves every region).
  void updateWithEvent(const PointerEvent& event, const HitTestResult& path, const CursorHandler& setCursor = {});
  // Re-evaluates with a fresh hit test at the last mouse position (after a layout moved
  // regions under a still mouse). Does nothing when the mouse is not in the view.
  void updateAllDevices(const std::function<HitTestResult(Offset)>& hitTest, const CursorHandler& setCursor = {});
  // A region that leaves the tree is forgotten without an exit notification.
  void forget(const MouseTrackerAnnotation& annotation);

  bool mouseIsConnected() const { return inside_; }
  Offset lastPosition() const { return lastEvent_.position; }
  const std::string& currentCursor() const { return cursor_; }
  bool isAnnotationUnderMouse(const MouseTrackerAnnotation& annotation) const;

 private:
  struct Hit {
    MouseTrackerAnnotation* annotation;
    std::weak_ptr<const void> alive;
    Matrix4 transform;
  };
  void update(const PointerEvent& event, std::vector<Hit> next, const CursorHandler& setCursor);

  std::vector<Hit> current_;  // innermost first
  PointerEvent lastEvent_;
  bool inside_ = false;
  std::string cursor_ = "default";
};

}  // namespace ui
