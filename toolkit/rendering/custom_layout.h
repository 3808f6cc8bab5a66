// Custom multi-child layout: a delegate sizes the box and lays out and positions each child,
// found by the id its LayoutId gave it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "toolkit/rendering/box.h"

namespace ui {

class MultiChildLayoutParentData : public BoxParentData {
 public:
  std::string id;
};

class MultiChildLayoutDelegate {
 public:
  virtual ~MultiChildLayoutDelegate() = default;
  virtual Size getSize(const BoxConstraints& constraints) const { return constraints.biggest(); }
  // Lays out every child (layoutChild) and places it (positionChild).
  virtual void performLayout(Size size) const = 0;
  virtual bool shouldRelayout(const MultiChildLayoutDelegate& old) const = 0;

 protected:
  bool hasChild(const std::string& id) const;
  // Precondition: a child with `id` exists and was not laid out yet in this pass.
  Size layoutChild(const std::string& id, const BoxConstraints& constraints) const;
  void positionChild(const std::string& id, Offset offset) const;

 private:
  friend class RenderCustomMultiChildLayoutBox;
  mutable const std::map<std::string, RenderBox*>* children_ = nullptr;
};

class RenderCustomMultiChildLayoutBox : public RenderBoxContainer {
 public:
  explicit RenderCustomMultiChildLayoutBox(std::shared_ptr<const MultiChildLayoutDelegate> delegate);
  const char* typeName() const override { return "RenderCustomMultiChildLayoutBox"; }
  void setDelegate(std::shared_ptr<const MultiChildLayoutDelegate> delegate);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void setupParentData(RenderObject& child) const override;
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;

 private:
  std::shared_ptr<const MultiChildLayoutDelegate> delegate_;
};

}  // namespace ui
