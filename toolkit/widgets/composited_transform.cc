#include "toolkit/widgets/composited_transform.h"

namespace ui {
namespace {
RenderFollowerLayer::Props followerProps(const CompositedTransformFollower::Props& p) {
  return {.link = p.link,
          .showWhenUnlinked = p.showWhenUnlinked,
          .offset = p.offset,
          .targetAnchor = p.targetAnchor,
          .followerAnchor = p.followerAnchor};
}
}  // namespace

std::unique_ptr<RenderObject> CompositedTransformTarget::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderLeaderLayer>(props_.link);
}
void CompositedTransformTarget::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderLeaderLayer&>(r).setLink(props_.link);
}

std::unique_ptr<RenderObject> CompositedTransformFollower::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderFollowerLayer>(followerProps(props_));
}
void CompositedTransformFollower::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderFollowerLayer&>(r).setProps(followerProps(props_));
}

}  // namespace ui
