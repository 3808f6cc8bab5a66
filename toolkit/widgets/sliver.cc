#include "toolkit/widgets/sliver.h"

#include <map>

#include "toolkit/foundation/check.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

// Owns the child elements of a SliverList, keyed by index, and builds them when the render
// sliver asks during its layout.
class SliverListElement final : public RenderObjectElement, public RenderSliverBoxChildManager {
 public:
  using RenderObjectElement::RenderObjectElement;

  void update(WidgetRef newWidget) override {
    RenderObjectElement::update(std::move(newWidget));
    rebuildChildren();
  }
  void visitChildren(const std::function<void(Element&)>& visitor) const override {
    for (const auto& [index, child] : children_) {
      if (child) visitor(*child);
    }
  }
  std::unique_ptr<Element> releaseChild(Element& child) override {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
      if (it->second.get() == &child) {
        std::unique_ptr<Element> out = std::move(it->second);
        children_.erase(it);
        return out;
      }
    }
    return nullptr;
  }

  // ---- RenderSliverBoxChildManager ----
  void createChild(int index) override {
    owner()->buildScope(this, [&] {
      WidgetRef built = buildChild(index);
      if (!built) return;
      std::unique_ptr<Element>& slot = children_[index];
      updateChild(slot, built, Slot{index, nullptr});
      if (!slot) children_.erase(index);
    });
  }
  void removeChild(RenderBox& child) override {
    const int index = RenderSliverList::indexOf(child);
    owner()->buildScope(this, [&] {
      auto it = children_.find(index);
      if (it == children_.end()) return;
      updateChild(it->second, nullptr, Slot{index, nullptr});
      children_.erase(index);
    });
  }
  std::optional<int> childCount() const override { return delegate().childCount; }

  // ---- Render children ----
  void insertRenderObjectChild(std::unique_ptr<RenderObject> child, Slot slot) override {
    auto* box = dynamic_cast<RenderBox*>(child.get());
    HF_CHECK(box != nullptr);  // list children are boxes
    child.release();
    sliver().insertChildAt(std::unique_ptr<RenderBox>(box), slot.index);
  }
  void moveRenderObjectChild(RenderObject&, Slot, Slot) override {}
  std::unique_ptr<RenderObject> removeRenderObjectChild(RenderObject& child, Slot) override {
    return sliver().removeChild(child);
  }

 protected:
  void performRebuild() override {
    RenderObjectElement::performRebuild();
    rebuildChildren();
  }

 private:
  const SliverChildDelegate& delegate() const { return static_cast<const SliverList&>(widget()).props().delegate; }
  RenderSliverList& sliver() const { return static_cast<RenderSliverList&>(*renderObject()); }

  WidgetRef buildChild(int index) {
    const SliverChildDelegate& d = delegate();
    if (index < 0 || (d.childCount && index >= *d.childCount) || !d.builder) return nullptr;
    WidgetRef built = d.builder(*this, index);
    if (!built || !d.addRepaintBoundaries) return built;
    // A KeepAlive stays outermost: its data belongs to the list's direct child.
    if (auto* keep = dynamic_cast<const KeepAlive*>(built.get())) {
      return make<KeepAlive>({.key = keep->keyRef(), .keepAlive = keep->keepAlive(),
                              .child = make<RepaintBoundary>({.child = keep->child()})});
    }
    return make<RepaintBoundary>({.child = built});
  }

  void rebuildChildren() {
    if (!renderObject()) return;
    owner()->buildScope(this, [&] {
      std::vector<int> indices;
      for (const auto& [index, child] : children_) indices.push_back(index);
      for (int index : indices) {
        updateChild(children_[index], buildChild(index), Slot{index, nullptr});
        if (!children_[index]) children_.erase(index);
      }
    });
    sliver().markNeedsLayout();
  }

  std::map<int, std::unique_ptr<Element>> children_;
};

}  // namespace

std::unique_ptr<RenderObject> SliverToBoxAdapter::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderSliverToBoxAdapter>();
}

SliverChildDelegate SliverChildDelegate::list(std::vector<WidgetRef> children) {
  const int count = int(children.size());
  auto shared = std::make_shared<const std::vector<WidgetRef>>(std::move(children));
  return {[shared](BuildContext&, int index) { return (*shared)[std::size_t(index)]; }, count, true};
}

std::unique_ptr<Element> SliverList::createElement() const { return std::make_unique<SliverListElement>(shared_from_this()); }

std::unique_ptr<RenderObject> SliverList::createRenderObject(BuildContext& context) const {
  auto& manager = dynamic_cast<SliverListElement&>(context);
  auto render = std::make_unique<RenderSliverList>(manager, props_.itemExtent);
  render->setGrid(props_.grid);
  return render;
}

void SliverList::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  auto& render = static_cast<RenderSliverList&>(renderObject);
  render.setItemExtent(props_.itemExtent);
  render.setGrid(props_.grid);
}

WidgetRef SliverGrid::build(BuildContext&) const {
  return make<SliverList>({.delegate = props_.delegate, .grid = props_.layout});
}

std::unique_ptr<RenderObject> SliverPersistentHeader::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderSliverPersistentHeader>(props_.minExtent, props_.maxExtent, props_.pinned);
}

void SliverPersistentHeader::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  static_cast<RenderSliverPersistentHeader&>(renderObject).setExtents(props_.minExtent, props_.maxExtent, props_.pinned);
}

void KeepAlive::applyParentData(RenderObject& renderObject) const {
  auto* data = dynamic_cast<SliverMultiBoxAdaptorParentData*>(renderObject.parentData());
  if (!data || data->keepAlive == keepAlive_) return;
  data->keepAlive = keepAlive_;
  if (renderObject.parent()) renderObject.parent()->markNeedsLayout();
}

}  // namespace ui
