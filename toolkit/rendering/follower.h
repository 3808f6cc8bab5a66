// Layer links: a leader box (the target) publishes where it is on screen and a follower box
// paints and hit tests its child at the leader's place, wherever the two sit in the tree (a
// popup in the overlay following a field on a page).
//
// The follower works from the leader's transform to the view, read after layout, so paint
// order between the two does not matter. A leader that moves notifies its link, which repaints
// the followers. Loop thread only; a link is owned by whoever creates it (usually a State) and
// must outlive the render objects that use it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/rendering/proxy_box.h"

namespace ui {

class RenderFollowerLayer;
class RenderLeaderLayer;

// Joins one leader to any number of followers. Not copyable.
class LayerLink {
 public:
  LayerLink() = default;
  LayerLink(const LayerLink&) = delete;
  LayerLink& operator=(const LayerLink&) = delete;
  ~LayerLink();

  // The attached leader, or null.
  RenderLeaderLayer* leader() const { return leader_; }
  // The leader's size at its last layout (zero without a leader).
  Size leaderSize() const { return leaderSize_; }

 private:
  friend class RenderLeaderLayer;
  friend class RenderFollowerLayer;
  void notifyFollowers();
  RenderLeaderLayer* leader_ = nullptr;
  Size leaderSize_;
  std::vector<RenderFollowerLayer*> followers_;
};

// The target: sized like its child; publishes itself in `link` while attached. Two attached
// leaders on one link is a broken contract.
class RenderLeaderLayer final : public RenderProxyBox {
 public:
  explicit RenderLeaderLayer(LayerLink* link);
  ~RenderLeaderLayer() override;
  const char* typeName() const override { return "RenderLeaderLayer"; }
  LayerLink* link() const { return link_; }
  void setLink(LayerLink* link);  // followers of both links repaint

  void attach(PipelineOwner& owner) override;
  void detach() override;
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;

 private:
  friend class LayerLink;
  void publish();
  void unpublish();
  LayerLink* link_;
  bool published_ = false;
  std::optional<Matrix4> lastTransform_;
};

// The follower: sized like its child; paints the child at the leader's origin plus `offset`
// (in the leader's coordinates), aligned by `targetAnchor` on the leader and `followerAnchor`
// on the child. Without a leader it paints the child in place when `showWhenUnlinked`, and
// nothing (and hits nothing) otherwise.
class RenderFollowerLayer final : public RenderProxyBox {
 public:
  struct Props {
    LayerLink* link = nullptr;
    bool showWhenUnlinked = true;
    Offset offset;
    Alignment targetAnchor = Alignment::topLeft();
    Alignment followerAnchor = Alignment::topLeft();
    bool operator==(const Props&) const = default;
  };
  explicit RenderFollowerLayer(Props props);
  ~RenderFollowerLayer() override;
  const char* typeName() const override { return "RenderFollowerLayer"; }
  void setProps(const Props& props);  // repaint

  void attach(PipelineOwner& owner) override;
  void detach() override;
  bool alwaysNeedsCompositing() const override { return true; }
  void paint(PaintingContext& context, Offset offset) noexcept override;
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;
  bool hitTest(BoxHitTestResult& result, Offset position) override;

  // The transform from this box's coordinates to its child's painted place; null when it
  // follows nothing (the identity then applies when showWhenUnlinked).
  std::optional<Matrix4> followerTransform() const;

 protected:
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;

 private:
  friend class LayerLink;
  void join(LayerLink* link);
  void leave(LayerLink* link);
  Props props_;
  LayerHandle<TransformLayer> transformLayer_;
};

}  // namespace ui
