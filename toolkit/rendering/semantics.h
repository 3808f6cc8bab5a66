// Semantics: what assistive technology and tests see of the render tree. Render objects
// describe themselves into a SemanticsConfiguration; the pipeline turns the configurations into
// a tree of SemanticsNodes (a node for every object that has content or is a boundary; objects
// without content pass their children through; a merging node absorbs its descendants).
// Built only while semantics are enabled on the PipelineOwner. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/geometry.h"

namespace ui {

class RenderObject;

struct SemanticsConfiguration {
  // Forces a node of its own even without content.
  bool isSemanticBoundary = false;
  // Descendants' labels, values and flags merge into this node (a button with its text).
  bool isMergingSemanticsOfDescendants = false;
  std::string label;
  std::string value;
  std::string hint;
  std::string tooltip;
  // A stable identifier for tests and automation (the widgets' test id).
  std::string identifier;
  bool liveRegion = false;
  bool isButton = false;
  bool isLink = false;
  bool isHeader = false;
  bool isImage = false;
  bool isTextField = false;
  bool isHidden = false;
  bool isFocusable = false;
  bool isFocused = false;
  std::optional<bool> isEnabled;
  std::optional<bool> isSelected;
  std::optional<bool> isChecked;
  std::optional<bool> isToggled;
  std::optional<TextDirection> textDirection;
  std::function<void()> onTap;
  std::function<void()> onLongPress;

  // True when the configuration says anything (and so makes a node of its own).
  bool hasContent() const;
  // Adds `child`'s content into this one (labels joined by a line break, flags or-ed).
  void absorb(const SemanticsConfiguration& child);
};

class SemanticsNode {
 public:
  int id = 0;
  Rect rect;  // in the view's logical coordinates
  SemanticsConfiguration config;
  const RenderObject* owner = nullptr;  // valid until the next semantics update
  std::vector<std::unique_ptr<SemanticsNode>> children;
  SemanticsNode* parent = nullptr;

  const std::string& label() const { return config.label; }
  const std::string& value() const { return config.value; }
  const std::string& identifier() const { return config.identifier; }
  // Visits this node and its descendants depth-first; returning false stops.
  bool visit(const std::function<bool(const SemanticsNode&)>& visitor) const;
  // A text dump (one node a line, indented) for tests and debugging.
  std::string toStringDeep(int indent = 0) const;
};

}  // namespace ui
