// Single-child boxes that size themselves like their child (or by simple rules) and change how
// it is painted, hit or described: constraints, opacity, clips, transforms, decorations, custom
// painters, pointer listeners, offstage, repaint boundaries and semantics annotations.
// Setters compare, assign, then mark the least work (paint, layout, semantics).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/foundation/subscription.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/path.h"
#include "toolkit/rendering/box.h"
#include "toolkit/rendering/decoration.h"
#include "toolkit/rendering/semantics.h"

namespace ui {

class Canvas;
class Listenable;

// How a box with a child takes part in hit testing.
enum class HitTestBehavior {
  deferToChild,  // hit only where a child is hit
  opaque,        // hit anywhere inside; blocks what is behind
  translucent,   // hit anywhere inside; what is behind is tested too
};

// Sizes itself to its child and forwards everything to it.
class RenderProxyBox : public RenderBoxWithChild {
 public:
  explicit RenderProxyBox(std::unique_ptr<RenderBox> child = nullptr);
  const char* typeName() const override { return "RenderProxyBox"; }
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;
};

// A proxy whose own area can be hit according to a HitTestBehavior.
class RenderProxyBoxWithHitTestBehavior : public RenderProxyBox {
 public:
  explicit RenderProxyBoxWithHitTestBehavior(HitTestBehavior behavior = HitTestBehavior::deferToChild)
      : behavior_(behavior) {}
  HitTestBehavior behavior() const { return behavior_; }
  void setBehavior(HitTestBehavior behavior) { behavior_ = behavior; }
  bool hitTest(BoxHitTestResult& result, Offset position) override;

 protected:
  bool hitTestSelf(Offset) const override { return behavior_ == HitTestBehavior::opaque; }

 private:
  HitTestBehavior behavior_;
};

// Adds `additionalConstraints` to the incoming ones (SizedBox, ConstrainedBox).
class RenderConstrainedBox : public RenderProxyBox {
 public:
  explicit RenderConstrainedBox(BoxConstraints additionalConstraints);
  const char* typeName() const override { return "RenderConstrainedBox"; }
  const BoxConstraints& additionalConstraints() const { return additional_; }
  void setAdditionalConstraints(const BoxConstraints& constraints);  // relayout

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;

 private:
  BoxConstraints additional_;
};

// Limits an unbounded dimension to maxWidth / maxHeight (bounded ones pass unchanged).
class RenderLimitedBox : public RenderProxyBox {
 public:
  RenderLimitedBox(double maxWidth, double maxHeight) : maxWidth_(maxWidth), maxHeight_(maxHeight) {}
  const char* typeName() const override { return "RenderLimitedBox"; }
  void setMaxWidth(double value);   // relayout
  void setMaxHeight(double value);  // relayout

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;

 private:
  BoxConstraints limit(const BoxConstraints& c) const;
  double maxWidth_, maxHeight_;
};

// Sizes itself to width / height = aspectRatio within the constraints.
class RenderAspectRatio : public RenderProxyBox {
 public:
  explicit RenderAspectRatio(double aspectRatio);
  const char* typeName() const override { return "RenderAspectRatio"; }
  void setAspectRatio(double value);  // relayout

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;

 private:
  Size applyAspectRatio(const BoxConstraints& c) const;
  double aspectRatio_;
};

// How an image or child is fitted into a box.
enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };
struct FittedSizes {
  Size source;       // the part of the input that is shown
  Size destination;  // the size it is shown at
};
FittedSizes applyBoxFit(BoxFit fit, Size input, Size output);

// Scales and positions its child inside itself according to `fit`.
class RenderFittedBox : public RenderProxyBox {
 public:
  RenderFittedBox(BoxFit fit = BoxFit::contain, Alignment alignment = Alignment::center(), Clip clip = Clip::none);
  const char* typeName() const override { return "RenderFittedBox"; }
  void setFit(BoxFit fit);               // repaint (and relayout for scaleDown)
  void setAlignment(Alignment alignment);  // repaint
  void setClipBehavior(Clip clip);       // repaint
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;

 private:
  Matrix4 childTransform() const;
  BoxFit fit_;
  Alignment alignment_;
  Clip clip_;
  LayerHandle<TransformLayer> transformLayer_;
  LayerHandle<ClipRectLayer> clipLayer_;
};

// Paints its child at an opacity (0..1). Fully transparent children paint nothing and are
// left out of semantics; partial opacity composites the child through an opacity layer.
class RenderOpacity : public RenderProxyBox {
 public:
  explicit RenderOpacity(double opacity = 1.0, bool alwaysIncludeSemantics = false);
  const char* typeName() const override { return "RenderOpacity"; }
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);  // repaint; compositing bits when crossing 0 or 1
  void setAlwaysIncludeSemantics(bool value);
  bool alwaysNeedsCompositing() const override { return child() && alpha_ > 0 && alpha_ < 255; }
  void paint(PaintingContext& context, Offset offset) noexcept override;
  void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const override;

 private:
  double opacity_;
  int alpha_;
  bool alwaysIncludeSemantics_;
  LayerHandle<OpacityLayer> layer_;
};

// Computes a clip shape for a size; `shouldReclip` says whether a new clipper changes it, and
// `reclip` (optional) notifies when the shape changes by itself.
template <class T>
class CustomClipper {
 public:
  virtual ~CustomClipper() = default;
  virtual T getClip(Size size) const = 0;
  virtual bool shouldReclip(const CustomClipper& oldClipper) const = 0;
  Listenable* reclip = nullptr;
};
using RectClipper = CustomClipper<Rect>;
using RRectClipper = CustomClipper<RRect>;
using PathClipper = CustomClipper<Path>;

// The base of the clip boxes: keeps the clipper, listens to its reclip notifier, caches the
// shape per size.
class RenderClipBase : public RenderProxyBox {
 public:
  explicit RenderClipBase(Clip clip) : clip_(clip) {}
  Clip clipBehavior() const { return clip_; }
  void setClipBehavior(Clip clip);  // repaint
  void attach(PipelineOwner& owner) override;
  void detach() override;

 protected:
  void performLayout() override;
  virtual void updateClip() = 0;
  void markNeedsClip();
  virtual Listenable* reclipSource() const = 0;
  void resubscribe();
  Clip clip_;
  bool clipValid_ = false;
  Subscription reclip_;
};

class RenderClipRect : public RenderClipBase {
 public:
  explicit RenderClipRect(std::shared_ptr<const RectClipper> clipper = nullptr, Clip clip = Clip::hardEdge);
  const char* typeName() const override { return "RenderClipRect"; }
  void setClipper(std::shared_ptr<const RectClipper> clipper);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTest(BoxHitTestResult& result, Offset position) override;
  void updateClip() override;
  Listenable* reclipSource() const override { return clipper_ ? clipper_->reclip : nullptr; }

 private:
  std::shared_ptr<const RectClipper> clipper_;
  Rect clipRect_;
  LayerHandle<ClipRectLayer> layer_;
};

class RenderClipRRect : public RenderClipBase {
 public:
  explicit RenderClipRRect(BorderRadius borderRadius = {}, std::shared_ptr<const RRectClipper> clipper = nullptr,
                           Clip clip = Clip::antiAlias);
  const char* typeName() const override { return "RenderClipRRect"; }
  void setBorderRadius(const BorderRadius& radius);
  void setClipper(std::shared_ptr<const RRectClipper> clipper);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTest(BoxHitTestResult& result, Offset position) override;
  void updateClip() override;
  Listenable* reclipSource() const override { return clipper_ ? clipper_->reclip : nullptr; }

 private:
  BorderRadius borderRadius_;
  std::shared_ptr<const RRectClipper> clipper_;
  RRect clipRRect_;
  LayerHandle<ClipRRectLayer> layer_;
};

// Clips to the oval inscribed in the box (or the clipper's rectangle).
class RenderClipOval : public RenderClipBase {
 public:
  explicit RenderClipOval(std::shared_ptr<const RectClipper> clipper = nullptr, Clip clip = Clip::antiAlias);
  const char* typeName() const override { return "RenderClipOval"; }
  void setClipper(std::shared_ptr<const RectClipper> clipper);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTest(BoxHitTestResult& result, Offset position) override;
  void updateClip() override;
  Listenable* reclipSource() const override { return clipper_ ? clipper_->reclip : nullptr; }

 private:
  std::shared_ptr<const RectClipper> clipper_;
  Rect oval_;
  Path path_;
  LayerHandle<ClipPathLayer> layer_;
};

class RenderClipPath : public RenderClipBase {
 public:
  explicit RenderClipPath(std::shared_ptr<const PathClipper> clipper = nullptr, Clip clip = Clip::antiAlias);
  const char* typeName() const override { return "RenderClipPath"; }
  void setClipper(std::shared_ptr<const PathClipper> clipper);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTest(BoxHitTestResult& result, Offset position) override;
  void updateClip() override;
  Listenable* reclipSource() const override { return clipper_ ? clipper_->reclip : nullptr; }

 private:
  std::shared_ptr<const PathClipper> clipper_;
  Path path_;
  LayerHandle<ClipPathLayer> layer_;
};

// Paints (and, optionally, hit tests) its child through a transform about `origin` /
// `alignment`.
class RenderTransform : public RenderProxyBox {
 public:
  RenderTransform(Matrix4 transform, std::optional<Offset> origin = std::nullopt,
                  std::optional<Alignment> alignment = std::nullopt, bool transformHitTests = true);
  const char* typeName() const override { return "RenderTransform"; }
  void setTransform(const Matrix4& transform);  // repaint + semantics
  void setOrigin(std::optional<Offset> origin);
  void setAlignment(std::optional<Alignment> alignment);
  void setTransformHitTests(bool value) { transformHitTests_ = value; }
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTest(BoxHitTestResult& result, Offset position) override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;

 private:
  Matrix4 effectiveTransform() const;
  Matrix4 transform_;
  std::optional<Offset> origin_;
  std::optional<Alignment> alignment_;
  bool transformHitTests_;
  LayerHandle<TransformLayer> layer_;
};

enum class DecorationPosition { background, foreground };

// Paints a BoxDecoration behind (or in front of) its child.
class RenderDecoratedBox : public RenderProxyBox {
 public:
  explicit RenderDecoratedBox(BoxDecoration decoration, DecorationPosition position = DecorationPosition::background);
  const char* typeName() const override { return "RenderDecoratedBox"; }
  const BoxDecoration& decoration() const { return decoration_; }
  void setDecoration(BoxDecoration decoration);  // repaint
  void setPosition(DecorationPosition position);  // repaint
  void setTextDirection(TextDirection direction);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTestSelf(Offset position) const override;

 private:
  BoxDecoration decoration_;
  DecorationPosition position_;
  TextDirection textDirection_ = TextDirection::ltr;
  BoxDecorationPainter painter_;
};

// Draws into a canvas of a given size. Painters are immutable and shared; a new painter
// repaints when shouldRepaint(old) says so, and `repaint` (optional) repaints on notification
// without a rebuild (animations).
class CustomPainter {
 public:
  explicit CustomPainter(Listenable* repaint = nullptr) : repaint_(repaint) {}
  virtual ~CustomPainter() = default;
  virtual void paint(Canvas& canvas, Size size) const = 0;
  virtual bool shouldRepaint(const CustomPainter& oldDelegate) const = 0;
  // Whether `position` hits the painting; none means "inside the box".
  virtual std::optional<bool> hitTest(Offset position) const { (void)position; return std::nullopt; }
  Listenable* repaint() const { return repaint_; }

 private:
  Listenable* repaint_;
};
using CustomPainterRef = std::shared_ptr<const CustomPainter>;

class RenderCustomPaint : public RenderProxyBox {
 public:
  RenderCustomPaint(CustomPainterRef painter = nullptr, CustomPainterRef foregroundPainter = nullptr,
                    Size preferredSize = Size::zero(), bool isComplex = false, bool willChange = false);
  const char* typeName() const override { return "RenderCustomPaint"; }
  void setPainter(CustomPainterRef painter);
  void setForegroundPainter(CustomPainterRef painter);
  void setPreferredSize(Size size);  // relayout
  void setIsComplex(bool value) { isComplex_ = value; }
  void setWillChange(bool value) { willChange_ = value; }
  void attach(PipelineOwner& owner) override;
  void detach() override;
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  bool hitTestSelf(Offset position) const override;

 private:
  void resubscribe();
  CustomPainterRef painter_;
  CustomPainterRef foregroundPainter_;
  Size preferredSize_;
  bool isComplex_;
  bool willChange_;
  Subscription repaint_;
  Subscription foregroundRepaint_;
};

// Calls back on pointer events that hit it.
class RenderPointerListener : public RenderProxyBoxWithHitTestBehavior {
 public:
  using Handler = std::function<void(const PointerEvent&)>;
  struct Handlers {
    Handler onPointerDown;
    Handler onPointerMove;
    Handler onPointerUp;
    Handler onPointerCancel;
    Handler onPointerHover;
    Handler onPointerScroll;
    Handler onPointerPanZoomStart;
    Handler onPointerPanZoomUpdate;
    Handler onPointerPanZoomEnd;
  };
  explicit RenderPointerListener(Handlers handlers = {}, HitTestBehavior behavior = HitTestBehavior::deferToChild)
      : RenderProxyBoxWithHitTestBehavior(behavior), handlers_(std::move(handlers)) {}
  const char* typeName() const override { return "RenderPointerListener"; }
  void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;

 private:
  Handlers handlers_;
};

// While ignoring, neither it nor its subtree is hit (what is behind can be).
class RenderIgnorePointer : public RenderProxyBox {
 public:
  explicit RenderIgnorePointer(bool ignoring = true) : ignoring_(ignoring) {}
  const char* typeName() const override { return "RenderIgnorePointer"; }
  void setIgnoring(bool value);  // semantics
  bool hitTest(BoxHitTestResult& result, Offset position) override;

 private:
  bool ignoring_;
};

// While absorbing, it is hit inside its bounds but its subtree is not (what is behind is not).
class RenderAbsorbPointer : public RenderProxyBox {
 public:
  explicit RenderAbsorbPointer(bool absorbing = true) : absorbing_(absorbing) {}
  const char* typeName() const override { return "RenderAbsorbPointer"; }
  void setAbsorbing(bool value);  // semantics
  bool hitTest(BoxHitTestResult& result, Offset position) override;

 private:
  bool absorbing_;
};

// While offstage the child is laid out (so its state lives) but takes no space, is not painted,
// hit or described.
class RenderOffstage : public RenderProxyBox {
 public:
  explicit RenderOffstage(bool offstage = true) : offstage_(offstage) {}
  const char* typeName() const override { return "RenderOffstage"; }
  void setOffstage(bool value);  // relayout + semantics
  void paint(PaintingContext& context, Offset offset) noexcept override;
  bool hitTest(BoxHitTestResult& result, Offset position) override;
  void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const override;
  bool paintsChild(const RenderObject&) const override { return !offstage_; }

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const override;

 private:
  bool offstage_;
};

// Its subtree paints into a layer of its own, kept and re-composited between frames, so a
// repaint inside does not repaint what is outside and vice versa.
class RenderRepaintBoundary : public RenderProxyBox {
 public:
  const char* typeName() const override { return "RenderRepaintBoundary"; }
  bool isRepaintBoundary() const override { return true; }
};

// Adds semantics to its subtree.
class RenderSemanticsAnnotations : public RenderProxyBox {
 public:
  struct Properties {
    SemanticsConfiguration config;
    bool container = false;          // a node of its own even without content
    bool explicitChildNodes = false; // children keep their own nodes (no merging)
    bool excludeSemantics = false;   // the subtree's semantics are dropped
  };
  explicit RenderSemanticsAnnotations(Properties properties);
  const char* typeName() const override { return "RenderSemanticsAnnotations"; }
  void setProperties(Properties properties);  // semantics
  void describeSemantics(SemanticsConfiguration& config) const override;
  void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const override;

 private:
  Properties properties_;
};

// While excluding, the subtree has no semantics.
class RenderExcludeSemantics : public RenderProxyBox {
 public:
  explicit RenderExcludeSemantics(bool excluding = true) : excluding_(excluding) {}
  const char* typeName() const override { return "RenderExcludeSemantics"; }
  void setExcluding(bool value);
  void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const override;

 private:
  bool excluding_;
};

// Merges its subtree's semantics into one node.
class RenderMergeSemantics : public RenderProxyBox {
 public:
  const char* typeName() const override { return "RenderMergeSemantics"; }
  void describeSemantics(SemanticsConfiguration& config) const override {
    config.isSemanticBoundary = true;
    config.isMergingSemanticsOfDescendants = true;
  }
};

// Calls `callback` with its constraints during layout, before laying out its child (which the
// callback may replace). The LayoutBuilder widget builds its child from there.
class RenderLayoutCallbackBox : public RenderProxyBox {
 public:
  using Callback = std::function<void(const BoxConstraints&)>;
  explicit RenderLayoutCallbackBox(Callback callback) : callback_(std::move(callback)) {}
  const char* typeName() const override { return "RenderLayoutBuilder"; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // The callback must run again at the next layout (the builder changed).
  void markNeedsBuild();

 protected:
  void performLayout() override;

 private:
  Callback callback_;
};

// Shows an image scaled into its box (sized by width/height, the image, or the constraints).
class RenderImage : public RenderBox {
 public:
  struct Props {
    ImageRef image;
    std::optional<double> width;
    std::optional<double> height;
    double scale = 1.0;  // image pixels per logical pixel
    std::optional<Color> color;  // blended with colorBlendMode
    BlendMode colorBlendMode = BlendMode::srcIn;
    std::optional<BoxFit> fit;
    Alignment alignment = Alignment::center();
    FilterQuality filterQuality = FilterQuality::low;
    double opacity = 1.0;
  };
  explicit RenderImage(Props props);
  const char* typeName() const override { return "RenderImage"; }
  const Props& props() const { return props_; }
  // Relayout when the intrinsic size may change, else repaint.
  void setProps(Props props);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  bool hitTestSelf(Offset) const override { return true; }

 private:
  Size sizeForConstraints(const BoxConstraints& constraints) const;
  Props props_;
};

}  // namespace ui
