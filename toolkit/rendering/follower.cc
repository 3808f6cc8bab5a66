#include "toolkit/rendering/follower.h"

#include <algorithm>

#include "toolkit/foundation/check.h"

namespace ui {

// ---- LayerLink -------------------------------------------------------------------------------

LayerLink::~LayerLink() {
  if (leader_) leader_->published_ = false;
  for (auto* follower : followers_) follower->props_.link = nullptr;
}

void LayerLink::notifyFollowers() {
  for (auto* follower : followers_) follower->markNeedsPaint();
}

// ---- RenderLeaderLayer -----------------------------------------------------------------------

RenderLeaderLayer::RenderLeaderLayer(LayerLink* link) : link_(link) {}

RenderLeaderLayer::~RenderLeaderLayer() { unpublish(); }

void RenderLeaderLayer::setLink(LayerLink* link) {
  if (link == link_) return;
  const bool wasAttached = attached();
  unpublish();
  link_ = link;
  if (wasAttached) publish();
  markNeedsPaint();
}

void RenderLeaderLayer::attach(PipelineOwner& owner) {
  RenderProxyBox::attach(owner);
  publish();
}

void RenderLeaderLayer::detach() {
  unpublish();
  RenderProxyBox::detach();
}

void RenderLeaderLayer::publish() {
  if (!link_ || published_) return;
  HF_DCHECK(link_->leader_ == nullptr || link_->leader_ == this);
  link_->leader_ = this;
  published_ = true;
  lastTransform_.reset();
  link_->notifyFollowers();
}

void RenderLeaderLayer::unpublish() {
  if (!link_ || !published_) return;
  published_ = false;
  if (link_->leader_ == this) {
    link_->leader_ = nullptr;
    link_->leaderSize_ = Size::zero();
    link_->notifyFollowers();
  }
}

void RenderLeaderLayer::performLayout() {
  RenderProxyBox::performLayout();
  if (link_ && published_ && link_->leaderSize_ != size()) {
    link_->leaderSize_ = size();
    link_->notifyFollowers();
  }
}

void RenderLeaderLayer::paint(PaintingContext& context, Offset offset) noexcept {
  // A leader moved by an ancestor keeps its layout; paint is where the move shows.
  if (link_ && published_) {
    const Matrix4 transform = getTransformTo(nullptr);
    if (lastTransform_ != transform) {
      const bool moved = lastTransform_.has_value();
      lastTransform_ = transform;
      if (moved) link_->notifyFollowers();
    }
  }
  RenderProxyBox::paint(context, offset);
}

// ---- RenderFollowerLayer ---------------------------------------------------------------------

RenderFollowerLayer::RenderFollowerLayer(Props props) : props_(props) {}

RenderFollowerLayer::~RenderFollowerLayer() { leave(props_.link); }

void RenderFollowerLayer::setProps(const Props& props) {
  if (props == props_) return;
  if (props.link != props_.link && attached()) {
    leave(props_.link);
    join(props.link);
  }
  props_ = props;
  markNeedsPaint();
}

void RenderFollowerLayer::join(LayerLink* link) {
  if (!link) return;
  auto& followers = link->followers_;
  if (std::find(followers.begin(), followers.end(), this) == followers.end()) followers.push_back(this);
}

void RenderFollowerLayer::leave(LayerLink* link) {
  if (!link) return;
  auto& followers = link->followers_;
  followers.erase(std::remove(followers.begin(), followers.end(), this), followers.end());
}

void RenderFollowerLayer::attach(PipelineOwner& owner) {
  RenderProxyBox::attach(owner);
  join(props_.link);
}

void RenderFollowerLayer::detach() {
  leave(props_.link);
  transformLayer_.reset();
  RenderProxyBox::detach();
}

std::optional<Matrix4> RenderFollowerLayer::followerTransform() const {
  if (!props_.link || !props_.link->leader() || !props_.link->leader()->attached()) return std::nullopt;
  const RenderLeaderLayer& leader = *props_.link->leader();
  const auto inverseSelf = getTransformTo(nullptr).inverted();
  if (!inverseSelf) return std::nullopt;
  const Size childSize = child() ? child()->size() : Size::zero();
  const Offset anchor = props_.targetAnchor.alongSize(leader.hasSize() ? leader.size() : Size::zero()) +
                        props_.offset - props_.followerAnchor.alongSize(childSize);
  return *inverseSelf * leader.getTransformTo(nullptr) * Matrix4::translationValues(anchor.dx, anchor.dy);
}

void RenderFollowerLayer::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) return;
  const auto transform = followerTransform();
  if (!transform) {
    transformLayer_.reset();
    if (props_.showWhenUnlinked) context.paintChild(*child(), offset);
    return;
  }
  transformLayer_.set(context.pushTransform(
      true, offset, *transform, [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); },
      transformLayer_.shared()));
}

void RenderFollowerLayer::applyPaintTransform(const RenderObject& child, Matrix4& transform) const {
  if (const auto follow = followerTransform()) transform = *follow * transform;
  (void)child;
}

bool RenderFollowerLayer::hitTest(BoxHitTestResult& result, Offset position) {
  // The child is painted at the leader, not inside this box: its own bounds decide.
  if (!hitTestChildren(result, position)) return false;
  result.add(*this, position);
  return true;
}

bool RenderFollowerLayer::hitTestChildren(BoxHitTestResult& result, Offset position) {
  if (!child()) return false;
  const auto transform = followerTransform();
  if (!transform) {
    if (!props_.showWhenUnlinked) return false;
    return child()->hitTest(result, position);
  }
  return result.addWithPaintTransform(*transform, position,
                                      [this](BoxHitTestResult& r, Offset p) { return child()->hitTest(r, p); });
}

}  // namespace ui
