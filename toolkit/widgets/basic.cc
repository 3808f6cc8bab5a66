#include "toolkit/widgets/basic.h"

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/check.h"
#include "toolkit/rendering/box.h"
#include "toolkit/widgets/binding.h"

namespace ui {

// ---- Scopes ----------------------------------------------------------------------------------

bool MediaQuery::updateShouldNotify(const InheritedWidget& old) const {
  return !(static_cast<const MediaQuery&>(old).data_ == data_);
}

bool MediaQuery::updateShouldNotifyDependent(const InheritedWidget& oldWidget, const std::set<int>& aspects) const {
  const MediaQueryData& o = static_cast<const MediaQuery&>(oldWidget).data_;
  for (int aspect : aspects) {
    switch (MediaQueryAspect(aspect)) {
      case MediaQueryAspect::size: if (!(o.size == data_.size)) return true; break;
      case MediaQueryAspect::devicePixelRatio: if (o.devicePixelRatio != data_.devicePixelRatio) return true; break;
      case MediaQueryAspect::padding: if (!(o.padding == data_.padding)) return true; break;
      case MediaQueryAspect::viewInsets: if (!(o.viewInsets == data_.viewInsets)) return true; break;
      case MediaQueryAspect::textScaler: if (!(o.textScaler == data_.textScaler)) return true; break;
      case MediaQueryAspect::platformBrightness: if (o.platformBrightness != data_.platformBrightness) return true; break;
      case MediaQueryAspect::disableAnimations: if (o.disableAnimations != data_.disableAnimations) return true; break;
      case MediaQueryAspect::highContrast: if (o.highContrast != data_.highContrast) return true; break;
    }
  }
  return false;
}

const MediaQueryData* MediaQuery::maybeOf(BuildContext& context) {
  const MediaQuery* query = context.dependOnInherited<MediaQuery>();
  return query ? &query->data_ : nullptr;
}

const MediaQueryData& MediaQuery::of(BuildContext& context) {
  const MediaQueryData* data = maybeOf(context);
  HF_CHECK(data != nullptr);
  return *data;
}

namespace {
const MediaQueryData& aspectOf(BuildContext& context, MediaQueryAspect aspect) {
  const MediaQuery* query = context.dependOnInheritedModel<MediaQuery>(int(aspect));
  HF_CHECK(query != nullptr);
  return query->data();
}
}  // namespace

Size MediaQuery::sizeOf(BuildContext& c) { return aspectOf(c, MediaQueryAspect::size).size; }
EdgeInsets MediaQuery::paddingOf(BuildContext& c) { return aspectOf(c, MediaQueryAspect::padding).padding; }
TextScaler MediaQuery::textScalerOf(BuildContext& c) { return aspectOf(c, MediaQueryAspect::textScaler).textScaler; }
Brightness MediaQuery::platformBrightnessOf(BuildContext& c) {
  return aspectOf(c, MediaQueryAspect::platformBrightness).platformBrightness;
}
bool MediaQuery::disableAnimationsOf(BuildContext& c) {
  return aspectOf(c, MediaQueryAspect::disableAnimations).disableAnimations;
}
double MediaQuery::devicePixelRatioOf(BuildContext& c) {
  return aspectOf(c, MediaQueryAspect::devicePixelRatio).devicePixelRatio;
}

TextDirection Directionality::of(BuildContext& context) {
  const Directionality* d = context.dependOnInherited<Directionality>();
  return d ? d->direction_ : TextDirection::ltr;
}

namespace {

class InheritedNotifierElement final : public InheritedElement {
 public:
  using InheritedElement::InheritedElement;
  void mount(Element* parent, Slot slot) override {
    InheritedElement::mount(parent, slot);
    listen();
  }
  void unmount() override {
    subscription_.reset();
    InheritedElement::unmount();
  }

 protected:
  void updated(const ProxyWidget& oldWidget) override {
    const auto& old = static_cast<const InheritedNotifierBase&>(oldWidget);
    if (old.notifier() != static_cast<const InheritedNotifierBase&>(widget()).notifier()) listen();
    InheritedElement::updated(oldWidget);
  }

 private:
  void listen() {
    subscription_.reset();
    if (Listenable* n = static_cast<const InheritedNotifierBase&>(widget()).notifier()) {
      subscription_ = n->addListener([this] { notifyClients(static_cast<const InheritedWidget&>(widget())); });
    }
  }
  Subscription subscription_;
};

// Builds the LayoutBuilder's child from its render object's layout callback.
class LayoutBuilderElement final : public RenderObjectElement {
 public:
  using RenderObjectElement::RenderObjectElement;
  void mount(Element* parent, Slot slot) override {
    RenderObjectElement::mount(parent, slot);
    box().setCallback([this](const BoxConstraints& c) { layout(c); });
  }
  void update(WidgetRef newWidget) override {
    RenderObjectElement::update(std::move(newWidget));
    needsBuild_ = true;
    box().markNeedsBuild();
  }
  void unmount() override {
    box().setCallback(nullptr);
    RenderObjectElement::unmount();
  }
  void visitChildren(const std::function<void(Element&)>& visitor) const override {
    if (child_) visitor(*child_);
  }
  std::unique_ptr<Element> releaseChild(Element& child) override {
    HF_DCHECK(child_.get() == &child);
    (void)child;
    return std::move(child_);
  }
  void didChangeDependencies() override {
    needsBuild_ = true;
    box().markNeedsBuild();
  }

 protected:
  void performRebuild() override {
    needsBuild_ = true;
    box().markNeedsBuild();
    RenderObjectElement::performRebuild();
  }

 private:
  RenderLayoutCallbackBox& box() const { return static_cast<RenderLayoutCallbackBox&>(*renderObject()); }
  void layout(const BoxConstraints& c) {
    if (!needsBuild_ && lastConstraints_ && *lastConstraints_ == c) return;
    needsBuild_ = false;
    lastConstraints_ = c;
    owner()->buildScope(this, [&] {
      WidgetRef built;
      try {
        built = static_cast<const LayoutBuilder&>(widget()).builder()(*this, c);
      } catch (...) {
        built = nullptr;
      }
      updateChild(child_, built, Slot{});
    });
  }
  std::unique_ptr<Element> child_;
  bool needsBuild_ = true;
  std::optional<BoxConstraints> lastConstraints_;
};

}  // namespace

std::unique_ptr<Element> InheritedNotifierBase::createElement() const {
  return std::make_unique<InheritedNotifierElement>(shared_from_this());
}

std::unique_ptr<Element> LayoutBuilder::createElement() const {
  return std::make_unique<LayoutBuilderElement>(shared_from_this());
}

std::unique_ptr<RenderObject> LayoutBuilder::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderLayoutCallbackBox>(nullptr);
}

// ---- Layout ----------------------------------------------------------------------------------

template <class R>
static R& as(RenderObject& r) {
  return static_cast<R&>(r);
}

std::unique_ptr<RenderObject> Padding::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderPadding>(props_.padding);
}
void Padding::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderPadding>(r).setPadding(props_.padding); }

std::unique_ptr<RenderObject> Align::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderPositionedBox>(props_.alignment.resolve(Directionality::of(context)), props_.widthFactor,
                                               props_.heightFactor);
}
void Align::updateRenderObject(BuildContext& context, RenderObject& r) const {
  auto& box = as<RenderPositionedBox>(r);
  box.setAlignment(props_.alignment.resolve(Directionality::of(context)));
  box.setWidthFactor(props_.widthFactor);
  box.setHeightFactor(props_.heightFactor);
}

WidgetRef Center::build(BuildContext&) const {
  return make<Align>({.widthFactor = props_.widthFactor, .heightFactor = props_.heightFactor, .child = props_.child});
}

std::unique_ptr<RenderObject> SizedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderConstrainedBox>(BoxConstraints::tightFor(props_.width, props_.height));
}
void SizedBox::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderConstrainedBox>(r).setAdditionalConstraints(BoxConstraints::tightFor(props_.width, props_.height));
}

std::unique_ptr<RenderObject> ConstrainedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderConstrainedBox>(props_.constraints);
}
void ConstrainedBox::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderConstrainedBox>(r).setAdditionalConstraints(props_.constraints);
}

std::unique_ptr<RenderObject> LimitedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderLimitedBox>(props_.maxWidth, props_.maxHeight);
}
void LimitedBox::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderLimitedBox>(r).setMaxWidth(props_.maxWidth);
  as<RenderLimitedBox>(r).setMaxHeight(props_.maxHeight);
}

std::unique_ptr<RenderObject> FractionallySizedBox::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderFractionallySizedOverflowBox>(props_.alignment.resolve(Directionality::of(context)),
                                                              props_.widthFactor, props_.heightFactor);
}
void FractionallySizedBox::updateRenderObject(BuildContext& context, RenderObject& r) const {
  auto& box = as<RenderFractionallySizedOverflowBox>(r);
  box.setAlignment(props_.alignment.resolve(Directionality::of(context)));
  box.setWidthFactor(props_.widthFactor);
  box.setHeightFactor(props_.heightFactor);
}

std::unique_ptr<RenderObject> AspectRatio::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderAspectRatio>(props_.aspectRatio);
}
void AspectRatio::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderAspectRatio>(r).setAspectRatio(props_.aspectRatio);
}

std::unique_ptr<RenderObject> FittedBox::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderFittedBox>(props_.fit, props_.alignment.resolve(Directionality::of(context)),
                                           props_.clipBehavior);
}
void FittedBox::updateRenderObject(BuildContext& context, RenderObject& r) const {
  auto& box = as<RenderFittedBox>(r);
  box.setFit(props_.fit);
  box.setAlignment(props_.alignment.resolve(Directionality::of(context)));
  box.setClipBehavior(props_.clipBehavior);
}

std::unique_ptr<RenderObject> Baseline::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderBaseline>(props_.baseline, props_.baselineType);
}
void Baseline::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderBaseline>(r).setBaseline(props_.baseline); }

std::unique_ptr<RenderObject> CustomSingleChildLayout::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderCustomSingleChildLayoutBox>(props_.delegate);
}
void CustomSingleChildLayout::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderCustomSingleChildLayoutBox>(r).setDelegate(props_.delegate);
}

RenderFlex::Props Flex::renderProps(BuildContext& context) const {
  return {props_.direction,
          props_.mainAxisAlignment,
          props_.mainAxisSize,
          props_.crossAxisAlignment,
          props_.textDirection ? *props_.textDirection : Directionality::of(context),
          props_.verticalDirection,
          props_.textBaseline,
          props_.spacing};
}
std::unique_ptr<RenderObject> Flex::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderFlex>(renderProps(context));
}
void Flex::updateRenderObject(BuildContext& context, RenderObject& r) const { as<RenderFlex>(r).setProps(renderProps(context)); }

void Flexible::applyParentData(RenderObject& renderObject) const {
  auto* data = dynamic_cast<FlexParentData*>(renderObject.parentData());
  if (!data) return;  // not inside a Flex
  if (data->flex == flex_ && data->fit == fit_) return;
  data->flex = flex_;
  data->fit = fit_;
  if (renderObject.parent()) renderObject.parent()->markNeedsLayout();
}

WidgetRef Spacer(int flex) { return make<Expanded>({.flex = flex, .child = SizedBox::shrink()}); }

std::unique_ptr<RenderObject> Stack::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderStack>(
      RenderStack::Props{props_.alignment.resolve(Directionality::of(context)), props_.fit, props_.clipBehavior});
}
void Stack::updateRenderObject(BuildContext& context, RenderObject& r) const {
  as<RenderStack>(r).setProps({props_.alignment.resolve(Directionality::of(context)), props_.fit, props_.clipBehavior});
}

std::unique_ptr<RenderObject> IndexedStack::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderIndexedStack>(
      RenderStack::Props{props_.alignment.resolve(Directionality::of(context)), props_.fit, Clip::hardEdge}, index_);
}
void IndexedStack::updateRenderObject(BuildContext& context, RenderObject& r) const {
  Stack::updateRenderObject(context, r);
  as<RenderIndexedStack>(r).setIndex(index_);
}

void Positioned::applyParentData(RenderObject& renderObject) const {
  auto* data = dynamic_cast<StackParentData*>(renderObject.parentData());
  if (!data) return;
  bool changed = false;
  auto set = [&changed](std::optional<double>& field, const std::optional<double>& value) {
    if (field != value) {
      field = value;
      changed = true;
    }
  };
  set(data->left, props_.left);
  set(data->top, props_.top);
  set(data->right, props_.right);
  set(data->bottom, props_.bottom);
  set(data->width, props_.width);
  set(data->height, props_.height);
  if (changed && renderObject.parent()) renderObject.parent()->markNeedsLayout();
}

RenderWrap::Props Wrap::renderProps(BuildContext& context) const {
  return {props_.direction,  props_.alignment,          props_.spacing,           props_.runAlignment,
          props_.runSpacing, props_.crossAxisAlignment, Directionality::of(context)};
}
std::unique_ptr<RenderObject> Wrap::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderWrap>(renderProps(context));
}
void Wrap::updateRenderObject(BuildContext& context, RenderObject& r) const { as<RenderWrap>(r).setProps(renderProps(context)); }

std::unique_ptr<RenderObject> CustomMultiChildLayout::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderCustomMultiChildLayoutBox>(delegate_);
}
void CustomMultiChildLayout::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderCustomMultiChildLayoutBox>(r).setDelegate(delegate_);
}

void LayoutId::applyParentData(RenderObject& renderObject) const {
  auto* data = dynamic_cast<MultiChildLayoutParentData*>(renderObject.parentData());
  if (!data || data->id == id_) return;
  data->id = id_;
  if (renderObject.parent()) renderObject.parent()->markNeedsLayout();
}

// ---- Painting --------------------------------------------------------------------------------

std::unique_ptr<RenderObject> DecoratedBox::createRenderObject(BuildContext& context) const {
  auto box = std::make_unique<RenderDecoratedBox>(props_.decoration, props_.position);
  box->setTextDirection(Directionality::of(context));
  return box;
}
void DecoratedBox::updateRenderObject(BuildContext& context, RenderObject& r) const {
  auto& box = as<RenderDecoratedBox>(r);
  box.setDecoration(props_.decoration);
  box.setPosition(props_.position);
  box.setTextDirection(Directionality::of(context));
}

WidgetRef Container::build(BuildContext&) const {
  WidgetRef current = props_.child;
  if (!current && (!props_.constraints || !props_.constraints->isTight())) {
    current = make<LimitedBox>({.maxWidth = 0, .maxHeight = 0, .child = make<ConstrainedBox>({.constraints = BoxConstraints::expand()})});
  } else if (props_.alignment) {
    current = make<Align>({.alignment = *props_.alignment, .child = current});
  }
  EdgeInsets padding = props_.padding.value_or(EdgeInsets{});
  if (props_.decoration) padding = padding + props_.decoration->padding();
  if (!(padding == EdgeInsets{})) current = make<Padding>({.padding = padding, .child = current});
  if (props_.color) current = make<DecoratedBox>({.decoration = BoxDecoration{.color = props_.color}, .child = current});
  if (props_.clipBehavior != Clip::none && props_.decoration) {
    current = make<ClipRRect>({.borderRadius = props_.decoration->borderRadius.value_or(BorderRadius{}),
                               .clipBehavior = props_.clipBehavior,
                               .child = current});
  }
  if (props_.decoration) current = make<DecoratedBox>({.decoration = *props_.decoration, .child = current});
  if (props_.foregroundDecoration) {
    current = make<DecoratedBox>(
        {.decoration = *props_.foregroundDecoration, .position = DecorationPosition::foreground, .child = current});
  }
  std::optional<BoxConstraints> constraints = props_.constraints;
  if (props_.width || props_.height) {
    const BoxConstraints tight = BoxConstraints::tightFor(props_.width, props_.height);
    constraints = constraints ? tight.enforce(*constraints) : tight;
  }
  if (constraints) current = make<ConstrainedBox>({.constraints = *constraints, .child = current});
  if (props_.margin) current = make<Padding>({.padding = *props_.margin, .child = current});
  if (props_.transform) current = make<Transform>({.transform = *props_.transform, .child = current});
  return current;
}

std::unique_ptr<RenderObject> Opacity::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderOpacity>(props_.opacity, props_.alwaysIncludeSemantics);
}
void Opacity::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderOpacity>(r).setOpacity(props_.opacity);
  as<RenderOpacity>(r).setAlwaysIncludeSemantics(props_.alwaysIncludeSemantics);
}

std::unique_ptr<RenderObject> ClipRect::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderClipRect>(props_.clipper, props_.clipBehavior);
}
void ClipRect::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderClipRect>(r).setClipper(props_.clipper);
  as<RenderClipRect>(r).setClipBehavior(props_.clipBehavior);
}

std::unique_ptr<RenderObject> ClipRRect::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderClipRRect>(props_.borderRadius, props_.clipper, props_.clipBehavior);
}
void ClipRRect::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderClipRRect>(r).setBorderRadius(props_.borderRadius);
  as<RenderClipRRect>(r).setClipper(props_.clipper);
  as<RenderClipRRect>(r).setClipBehavior(props_.clipBehavior);
}

std::unique_ptr<RenderObject> ClipOval::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderClipOval>(props_.clipper, props_.clipBehavior);
}
void ClipOval::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderClipOval>(r).setClipper(props_.clipper);
  as<RenderClipOval>(r).setClipBehavior(props_.clipBehavior);
}

std::unique_ptr<RenderObject> ClipPath::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderClipPath>(props_.clipper, props_.clipBehavior);
}
void ClipPath::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderClipPath>(r).setClipper(props_.clipper);
  as<RenderClipPath>(r).setClipBehavior(props_.clipBehavior);
}

std::unique_ptr<RenderObject> Transform::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderTransform>(props_.transform, props_.origin, props_.alignment, props_.transformHitTests);
}
void Transform::updateRenderObject(BuildContext&, RenderObject& r) const {
  auto& box = as<RenderTransform>(r);
  box.setTransform(props_.transform);
  box.setOrigin(props_.origin);
  box.setAlignment(props_.alignment);
  box.setTransformHitTests(props_.transformHitTests);
}

std::unique_ptr<RenderObject> CustomPaint::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderCustomPaint>(props_.painter, props_.foregroundPainter, props_.size, props_.isComplex,
                                             props_.willChange);
}
void CustomPaint::updateRenderObject(BuildContext&, RenderObject& r) const {
  auto& box = as<RenderCustomPaint>(r);
  box.setPainter(props_.painter);
  box.setForegroundPainter(props_.foregroundPainter);
  box.setPreferredSize(props_.size);
  box.setIsComplex(props_.isComplex);
  box.setWillChange(props_.willChange);
}

std::unique_ptr<RenderObject> RepaintBoundary::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderRepaintBoundary>();
}
void RepaintBoundary::updateRenderObject(BuildContext&, RenderObject&) const {}

// ---- Visibility and input --------------------------------------------------------------------

std::unique_ptr<RenderObject> Offstage::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderOffstage>(props_.offstage);
}
void Offstage::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderOffstage>(r).setOffstage(props_.offstage); }

WidgetRef Visibility::build(BuildContext&) const {
  if (props_.maintainState) return make<Offstage>({.offstage = !props_.visible, .child = props_.child});
  return props_.visible ? props_.child : (props_.replacement ? props_.replacement : SizedBox::shrink());
}

std::unique_ptr<RenderObject> Listener::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderPointerListener>(
      RenderPointerListener::Handlers{props_.onPointerDown, props_.onPointerMove, props_.onPointerUp,
                                      props_.onPointerCancel, props_.onPointerHover, props_.onPointerScroll,
                                      props_.onPointerPanZoomStart, props_.onPointerPanZoomUpdate,
                                      props_.onPointerPanZoomEnd},
      props_.behavior);
}
void Listener::updateRenderObject(BuildContext&, RenderObject& r) const {
  auto& box = as<RenderPointerListener>(r);
  box.setHandlers({props_.onPointerDown, props_.onPointerMove, props_.onPointerUp, props_.onPointerCancel,
                   props_.onPointerHover, props_.onPointerScroll, props_.onPointerPanZoomStart,
                   props_.onPointerPanZoomUpdate, props_.onPointerPanZoomEnd});
  box.setBehavior(props_.behavior);
}

std::unique_ptr<RenderObject> IgnorePointer::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderIgnorePointer>(props_.ignoring);
}
void IgnorePointer::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderIgnorePointer>(r).setIgnoring(props_.ignoring); }

std::unique_ptr<RenderObject> AbsorbPointer::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderAbsorbPointer>(props_.absorbing);
}
void AbsorbPointer::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderAbsorbPointer>(r).setAbsorbing(props_.absorbing);
}

// ---- Semantics -------------------------------------------------------------------------------

namespace {
RenderSemanticsAnnotations::Properties semanticsProperties(const Semantics::Props& p, BuildContext& context) {
  RenderSemanticsAnnotations::Properties out;
  SemanticsConfiguration& c = out.config;
  c.label = p.label.value_or("");
  c.value = p.value.value_or("");
  c.hint = p.hint.value_or("");
  c.tooltip = p.tooltip.value_or("");
  c.identifier = p.identifier.value_or("");
  c.liveRegion = p.liveRegion;
  c.isButton = p.button;
  c.isLink = p.link;
  c.isHeader = p.header;
  c.isImage = p.image;
  c.isTextField = p.textField;
  c.isEnabled = p.enabled;
  c.isSelected = p.selected;
  c.isChecked = p.checked;
  c.isToggled = p.toggled;
  c.onTap = p.onTap;
  c.onLongPress = p.onLongPress;
  c.textDirection = Directionality::of(context);
  out.container = p.container;
  out.explicitChildNodes = p.explicitChildNodes;
  out.excludeSemantics = p.excludeSemantics;
  return out;
}
}  // namespace

std::unique_ptr<RenderObject> Semantics::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderSemanticsAnnotations>(semanticsProperties(props_, context));
}
void Semantics::updateRenderObject(BuildContext& context, RenderObject& r) const {
  as<RenderSemanticsAnnotations>(r).setProperties(semanticsProperties(props_, context));
}

std::unique_ptr<RenderObject> ExcludeSemantics::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderExcludeSemantics>(props_.excluding);
}
void ExcludeSemantics::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderExcludeSemantics>(r).setExcluding(props_.excluding);
}

std::unique_ptr<RenderObject> MergeSemantics::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderMergeSemantics>();
}
void MergeSemantics::updateRenderObject(BuildContext&, RenderObject&) const {}

}  // namespace ui
