// The standard widgets: layout (padding, alignment, sizing, flex, stack, wrap, custom
// layouts), painting (decorations, opacity, clips, transforms, custom painters, repaint
// boundaries), input (listeners, ignore/absorb), semantics, and the common scopes (MediaQuery,
// Directionality). Each is built with make<W>({...}) from its Props.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/painting/text_style.h"
#include "toolkit/rendering/custom_layout.h"
#include "toolkit/rendering/decoration.h"
#include "toolkit/rendering/flex.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/rendering/shifted_box.h"
#include "toolkit/rendering/stack.h"
#include "toolkit/rendering/wrap.h"
#include "toolkit/widgets/framework.h"

namespace ui {

enum class Brightness;

// ---- Scopes ----------------------------------------------------------------------------------

struct MediaQueryData {
  Size size;                      // logical pixels
  double devicePixelRatio = 1.0;
  EdgeInsets padding;
  EdgeInsets viewInsets;
  TextScaler textScaler;
  Brightness platformBrightness{};
  bool disableAnimations = false;  // reduce motion
  bool highContrast = false;
  bool operator==(const MediaQueryData&) const = default;
};

// The aspects a dependent may depend on alone.
enum class MediaQueryAspect { size, devicePixelRatio, padding, viewInsets, textScaler, platformBrightness, disableAnimations, highContrast };

class MediaQuery final : public InheritedModelBase {
 public:
  struct Props {
    KeyRef key;
    MediaQueryData data;
    WidgetRef child;
  };
  explicit MediaQuery(Props p) : InheritedModelBase(std::move(p.key), std::move(p.child)), data_(p.data) {}
  const MediaQueryData& data() const { return data_; }
  bool updateShouldNotify(const InheritedWidget& old) const override;
  bool updateShouldNotifyDependent(const InheritedWidget& old, const std::set<int>& aspects) const override;
  // The nearest data (depending on all of it); null without a MediaQuery above.
  static const MediaQueryData* maybeOf(BuildContext& context);
  static const MediaQueryData& of(BuildContext& context);
  // Depends on one aspect only: rebuilds when that aspect changes.
  static Size sizeOf(BuildContext& context);
  static EdgeInsets paddingOf(BuildContext& context);
  static TextScaler textScalerOf(BuildContext& context);
  static Brightness platformBrightnessOf(BuildContext& context);
  static bool disableAnimationsOf(BuildContext& context);
  static double devicePixelRatioOf(BuildContext& context);

 private:
  MediaQueryData data_;
};

class Directionality final : public InheritedWidget {
 public:
  struct Props {
    KeyRef key;
    TextDirection textDirection = TextDirection::ltr;
    WidgetRef child;
  };
  explicit Directionality(Props p) : InheritedWidget(std::move(p.key), std::move(p.child)), direction_(p.textDirection) {}
  TextDirection textDirection() const { return direction_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const Directionality&>(old).direction_ != direction_;
  }
  // Left-to-right when there is no Directionality above.
  static TextDirection of(BuildContext& context);

 private:
  TextDirection direction_;
};

// Rebuilds its dependents whenever `notifier` notifies (as well as when the widget changes).
class InheritedNotifierBase : public InheritedWidget {
 public:
  InheritedNotifierBase(KeyRef key, Listenable* notifier, WidgetRef child)
      : InheritedWidget(std::move(key), std::move(child)), notifier_(notifier) {}
  Listenable* notifier() const { return notifier_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const InheritedNotifierBase&>(old).notifier_ != notifier_;
  }
  std::unique_ptr<Element> createElement() const override;

 private:
  Listenable* notifier_;
};

// ---- Building helpers ------------------------------------------------------------------------

class Builder final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    std::function<WidgetRef(BuildContext&)> builder;
  };
  explicit Builder(Props p) : StatelessWidget(std::move(p.key)), builder_(std::move(p.builder)) {}
  WidgetRef build(BuildContext& context) const override { return builder_(context); }

 private:
  std::function<WidgetRef(BuildContext&)> builder_;
};

// Gives its child a key without adding anything else.
class KeyedSubtree final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    WidgetRef child;
  };
  explicit KeyedSubtree(Props p) : StatelessWidget(std::move(p.key)), child_(std::move(p.child)) {}
  WidgetRef build(BuildContext&) const override { return child_; }

 private:
  WidgetRef child_;
};

// Builds its child during layout from the incoming constraints.
class LayoutBuilder final : public RenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    std::function<WidgetRef(BuildContext&, const BoxConstraints&)> builder;
  };
  explicit LayoutBuilder(Props p) : RenderObjectWidget(std::move(p.key)), builder_(std::move(p.builder)) {}
  const auto& builder() const { return builder_; }
  std::unique_ptr<Element> createElement() const override;
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;

 private:
  std::function<WidgetRef(BuildContext&, const BoxConstraints&)> builder_;
};

// ---- Layout ----------------------------------------------------------------------------------

#define HF_SINGLE_CHILD_WIDGET_DECL(Name)                                                     \
  explicit Name(Props p) : SingleChildRenderObjectWidget(p.key, p.child), props_(std::move(p)) {} \
  const Props& props() const { return props_; }                                               \
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;     \
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;  \
                                                                                              \
 private:                                                                                     \
  Props props_;

class Padding final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; EdgeInsets padding; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(Padding)
};

class Align : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    Alignment alignment = Alignment::center();
    std::optional<double> widthFactor;
    std::optional<double> heightFactor;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(Align)
};

class Center final : public StatelessWidget {
 public:
  struct Props { KeyRef key; std::optional<double> widthFactor; std::optional<double> heightFactor; WidgetRef child; };
  explicit Center(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext&) const override;

 private:
  Props props_;
};

// A box of a fixed width and/or height (unset dimensions follow the child).
class SizedBox final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; std::optional<double> width; std::optional<double> height; WidgetRef child; };
  static WidgetRef shrink(WidgetRef child = nullptr) { return make<SizedBox>({.width = 0.0, .height = 0.0, .child = std::move(child)}); }
  static WidgetRef expand(WidgetRef child = nullptr) {
    return make<SizedBox>({.width = kInfinity, .height = kInfinity, .child = std::move(child)});
  }
  HF_SINGLE_CHILD_WIDGET_DECL(SizedBox)
};

class ConstrainedBox final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; BoxConstraints constraints; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(ConstrainedBox)
};

class LimitedBox final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; double maxWidth = kInfinity; double maxHeight = kInfinity; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(LimitedBox)
};

class FractionallySizedBox final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    Alignment alignment = Alignment::center();
    std::optional<double> widthFactor;
    std::optional<double> heightFactor;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(FractionallySizedBox)
};

class AspectRatio final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; double aspectRatio = 1.0; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(AspectRatio)
};

class FittedBox final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    BoxFit fit = BoxFit::contain;
    Alignment alignment = Alignment::center();
    Clip clipBehavior = Clip::none;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(FittedBox)
};

class Baseline final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; double baseline = 0; TextBaseline baselineType = TextBaseline::alphabetic; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(Baseline)
};

class CustomSingleChildLayout final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; std::shared_ptr<const SingleChildLayoutDelegate> delegate; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(CustomSingleChildLayout)
};

class Flex : public MultiChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    Axis direction = Axis::horizontal;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    std::optional<TextDirection> textDirection;  // the ambient Directionality when unset
    VerticalDirection verticalDirection = VerticalDirection::down;
    std::optional<TextBaseline> textBaseline;
    double spacing = 0;
    std::vector<WidgetRef> children;
  };
  explicit Flex(Props p) : MultiChildRenderObjectWidget(p.key, p.children), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 protected:
  RenderFlex::Props renderProps(BuildContext& context) const;
  Props props_;
};

// A horizontal Flex.
class Row final : public Flex {
 public:
  using Props = Flex::Props;
  explicit Row(Props p) : Flex(withDirection(std::move(p), Axis::horizontal)) {}
  static Props withDirection(Props p, Axis axis) {
    p.direction = axis;
    return p;
  }
};

// A vertical Flex.
class Column final : public Flex {
 public:
  using Props = Flex::Props;
  explicit Column(Props p) : Flex(Row::withDirection(std::move(p), Axis::vertical)) {}
};

// Gives a Flex child a flex factor; Expanded is the tight fit.
class Flexible : public ParentDataWidget {
 public:
  struct Props { KeyRef key; int flex = 1; FlexFit fit = FlexFit::loose; WidgetRef child; };
  explicit Flexible(Props p) : ParentDataWidget(p.key, p.child), flex_(p.flex), fit_(p.fit) {}
  void applyParentData(RenderObject& renderObject) const override;

 private:
  int flex_;
  FlexFit fit_;
};

class Expanded final : public Flexible {
 public:
  struct Props { KeyRef key; int flex = 1; WidgetRef child; };
  explicit Expanded(Props p) : Flexible({.key = p.key, .flex = p.flex, .fit = FlexFit::tight, .child = p.child}) {}
};

// Empty space in a Flex that takes a flex share.
WidgetRef Spacer(int flex = 1);

class Stack : public MultiChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    Alignment alignment = Alignment::topLeft();  // x counts from the start in right-to-left text
    StackFit fit = StackFit::loose;
    Clip clipBehavior = Clip::hardEdge;
    std::vector<WidgetRef> children;
  };
  explicit Stack(Props p) : MultiChildRenderObjectWidget(p.key, p.children), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 protected:
  Props props_;
};

class IndexedStack final : public Stack {
 public:
  struct Props {
    KeyRef key;
    Alignment alignment = Alignment::topLeft();
    StackFit fit = StackFit::loose;
    std::optional<int> index = 0;
    std::vector<WidgetRef> children;
  };
  explicit IndexedStack(Props p)
      : Stack({.key = p.key, .alignment = p.alignment, .fit = p.fit, .children = p.children}), index_(p.index) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  std::optional<int> index_;
};

class Positioned final : public ParentDataWidget {
 public:
  struct Props {
    KeyRef key;
    std::optional<double> left, top, right, bottom, width, height;
    WidgetRef child;
  };
  explicit Positioned(Props p) : ParentDataWidget(p.key, p.child), props_(std::move(p)) {}
  static WidgetRef fill(WidgetRef child) {
    return make<Positioned>({.left = 0.0, .top = 0.0, .right = 0.0, .bottom = 0.0, .child = std::move(child)});
  }
  void applyParentData(RenderObject& renderObject) const override;

 private:
  Props props_;
};

class Wrap final : public MultiChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    Axis direction = Axis::horizontal;
    WrapAlignment alignment = WrapAlignment::start;
    double spacing = 0;
    WrapAlignment runAlignment = WrapAlignment::start;
    double runSpacing = 0;
    WrapCrossAlignment crossAxisAlignment = WrapCrossAlignment::start;
    std::vector<WidgetRef> children;
  };
  explicit Wrap(Props p) : MultiChildRenderObjectWidget(p.key, p.children), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  RenderWrap::Props renderProps(BuildContext& context) const;
  Props props_;
};

class CustomMultiChildLayout final : public MultiChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; std::shared_ptr<const MultiChildLayoutDelegate> delegate; std::vector<WidgetRef> children; };
  explicit CustomMultiChildLayout(Props p) : MultiChildRenderObjectWidget(p.key, p.children), delegate_(std::move(p.delegate)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  std::shared_ptr<const MultiChildLayoutDelegate> delegate_;
};

// Names a child of a CustomMultiChildLayout.
class LayoutId final : public ParentDataWidget {
 public:
  struct Props { KeyRef key; std::string id; WidgetRef child; };
  explicit LayoutId(Props p) : ParentDataWidget(p.key ? p.key : valueKey(p.id), p.child), id_(std::move(p.id)) {}
  void applyParentData(RenderObject& renderObject) const override;

 private:
  std::string id_;
};

// ---- Painting --------------------------------------------------------------------------------

class DecoratedBox final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; BoxDecoration decoration; DecorationPosition position = DecorationPosition::background; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(DecoratedBox)
};

// The usual combination of padding, decoration, size constraints, margin and alignment.
class Container final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    std::optional<Alignment> alignment;
    std::optional<EdgeInsets> padding;
    std::optional<Color> color;
    std::optional<BoxDecoration> decoration;
    std::optional<BoxDecoration> foregroundDecoration;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<BoxConstraints> constraints;
    std::optional<EdgeInsets> margin;
    std::optional<Matrix4> transform;
    Clip clipBehavior = Clip::none;
    WidgetRef child;
  };
  explicit Container(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

class Opacity final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; double opacity = 1.0; bool alwaysIncludeSemantics = false; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(Opacity)
};

class ClipRect final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; std::shared_ptr<const RectClipper> clipper; Clip clipBehavior = Clip::hardEdge; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(ClipRect)
};

class ClipRRect final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    BorderRadius borderRadius;
    std::shared_ptr<const RRectClipper> clipper;
    Clip clipBehavior = Clip::antiAlias;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(ClipRRect)
};

class ClipOval final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; std::shared_ptr<const RectClipper> clipper; Clip clipBehavior = Clip::antiAlias; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(ClipOval)
};

class ClipPath final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; std::shared_ptr<const PathClipper> clipper; Clip clipBehavior = Clip::antiAlias; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(ClipPath)
};

class Transform final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    Matrix4 transform;
    std::optional<Offset> origin;
    std::optional<Alignment> alignment;
    bool transformHitTests = true;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(Transform)
};

class CustomPaint final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    CustomPainterRef painter;
    CustomPainterRef foregroundPainter;
    Size size = Size::zero();
    bool isComplex = false;
    bool willChange = false;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(CustomPaint)
};

class RepaintBoundary final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(RepaintBoundary)
};

// ---- Visibility and input --------------------------------------------------------------------

class Offstage final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; bool offstage = true; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(Offstage)
};

// Shows its child or `replacement`; with maintainState the hidden child stays mounted offstage.
class Visibility final : public StatelessWidget {
 public:
  struct Props { KeyRef key; bool visible = true; bool maintainState = false; WidgetRef replacement; WidgetRef child; };
  explicit Visibility(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

class Listener final : public SingleChildRenderObjectWidget {
 public:
  using Handler = RenderPointerListener::Handler;
  struct Props {
    KeyRef key;
    Handler onPointerDown;
    Handler onPointerMove;
    Handler onPointerUp;
    Handler onPointerCancel;
    Handler onPointerHover;
    Handler onPointerScroll;
    // A trackpad pan/zoom gesture that started over the child.
    Handler onPointerPanZoomStart;
    Handler onPointerPanZoomUpdate;
    Handler onPointerPanZoomEnd;
    HitTestBehavior behavior = HitTestBehavior::deferToChild;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(Listener)
};

class IgnorePointer final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; bool ignoring = true; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(IgnorePointer)
};

class AbsorbPointer final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; bool absorbing = true; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(AbsorbPointer)
};

// ---- Semantics -------------------------------------------------------------------------------

class Semantics final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    std::optional<std::string> label;
    std::optional<std::string> value;
    std::optional<std::string> hint;
    std::optional<std::string> tooltip;
    // A stable test id: the semantics identifier (tests find widgets by it).
    std::optional<std::string> identifier;
    bool liveRegion = false;
    bool button = false;
    bool link = false;
    bool header = false;
    bool image = false;
    bool textField = false;
    std::optional<bool> enabled;
    std::optional<bool> selected;
    std::optional<bool> checked;
    std::optional<bool> toggled;
    bool container = false;
    bool explicitChildNodes = false;
    bool excludeSemantics = false;
    std::function<void()> onTap;
    std::function<void()> onLongPress;
    WidgetRef child;
  };
  HF_SINGLE_CHILD_WIDGET_DECL(Semantics)
};

class ExcludeSemantics final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; bool excluding = true; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(ExcludeSemantics)
};

class MergeSemantics final : public SingleChildRenderObjectWidget {
 public:
  struct Props { KeyRef key; WidgetRef child; };
  HF_SINGLE_CHILD_WIDGET_DECL(MergeSemantics)
};

#undef HF_SINGLE_CHILD_WIDGET_DECL

}  // namespace ui
