// CompositedTransformTarget / CompositedTransformFollower: a follower (usually in an overlay
// entry) is painted and hit at the place of the target sharing its LayerLink. The link is
// owned by the caller (a State) and outlives both widgets.
#pragma once

#include "toolkit/rendering/follower.h"
#include "toolkit/widgets/basic.h"

namespace ui {

class CompositedTransformTarget final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    LayerLink* link = nullptr;
    WidgetRef child;
  };
  explicit CompositedTransformTarget(Props p) : SingleChildRenderObjectWidget(p.key, p.child), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

class CompositedTransformFollower final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    LayerLink* link = nullptr;
    bool showWhenUnlinked = true;
    Offset offset;
    Alignment targetAnchor = Alignment::topLeft();
    Alignment followerAnchor = Alignment::topLeft();
    WidgetRef child;
  };
  explicit CompositedTransformFollower(Props p) : SingleChildRenderObjectWidget(p.key, p.child), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

}  // namespace ui
