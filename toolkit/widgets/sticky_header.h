// Sticky section headers for sliver lists: a section is a header box followed by a body sliver
// (a lazy list, a grid, a box). While the section scrolls past the leading edge its header
// stays there, painted over the body, until the section's end reaches the header's trailing
// edge; from then on the end of the section pushes the header out, so the next section's
// header takes its place without overlapping it. Loop thread only.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/rendering/sliver.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// The render object: two children, a box header and a sliver body, told apart by kind (one of
// each at most).
class RenderSliverStickyHeader final : public RenderSliver {
 public:
  const char* typeName() const override { return "RenderSliverStickyHeader"; }
  RenderBox* header() const { return header_.get(); }
  RenderSliver* body() const { return body_.get(); }
  // Where the header's leading edge is from the sliver's leading painted edge: 0 while it
  // sticks, negative while the section's end pushes it out.
  double headerPosition() const { return headerPosition_; }

  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject&, RenderObject*) override {}
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;
  void paint(PaintingContext& context, Offset offset) noexcept override;
  double childMainAxisPosition(const RenderBox& child) const override;
  double childScrollOffset(const RenderBox& child) const override;

 protected:
  void performLayout() override;
  bool hitTestChildren(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition,
                       Offset position) override;

 private:
  double headerExtent() const;

  std::unique_ptr<RenderBox> header_;
  std::unique_ptr<RenderSliver> body_;
  double headerPosition_ = 0;
  double bodyPosition_ = 0;
};

// A section of a CustomScrollView whose header sticks at the leading edge until the section's
// end pushes it out. `sliver` is the section's content (a SliverList, SliverToBoxAdapter...).
class SliverStickyHeader final : public MultiChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    WidgetRef header;  // a box
    WidgetRef sliver;  // a sliver
  };
  explicit SliverStickyHeader(Props p);
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
};

}  // namespace ui
