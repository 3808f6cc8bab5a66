#include "toolkit/editing/editable_text.h"

#include <algorithm>
#include <cmath>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/utf.h"
#include "toolkit/gestures/gesture_binding.h"
#include "toolkit/painting/canvas.h"
#include "toolkit/painting/paint.h"
#include "toolkit/rendering/semantics.h"
#include "toolkit/services/clipboard.h"
#include "toolkit/services/platform_channel.h"
#include "toolkit/services/text_input.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/focus_scope.h"
#include "toolkit/widgets/mouse_region.h"

namespace ui {

// ---- RenderEditable -------------------------------------------------------------------------

namespace {

// Where the content sits for a box `boxWidth` wide showing `contentWidth` of one line.
double alignmentFactor(TextAlign align, TextDirection direction) {
  const bool rtl = direction == TextDirection::rtl;
  switch (align) {
    case TextAlign::left: return 0;
    case TextAlign::right: return 1;
    case TextAlign::center: return 0.5;
    case TextAlign::end: return rtl ? 0 : 1;
    default: return rtl ? 1 : 0;  // start, justify
  }
}

}  // namespace

RenderEditable::RenderEditable(Props props) : props_(std::move(props)) { configurePainter(); }

void RenderEditable::setProps(Props next) {
  if (next == props_) return;
  const Props& old = props_;
  const bool textChanged = next.value.text != old.value.text || next.value.composing != old.value.composing ||
                           next.obscureText != old.obscureText ||
                           next.obscuringCharacter != old.obscuringCharacter || !(next.style == old.style) ||
                           next.textAlign != old.textAlign || next.textDirection != old.textDirection ||
                           !(next.textScaler == old.textScaler);
  const bool linesChanged = next.maxLines != old.maxLines || next.minLines != old.minLines ||
                            next.expands != old.expands || next.caretWidth != old.caretWidth;
  const bool selectionChanged = next.value.selection != old.value.selection;
  props_ = std::move(next);
  if (textChanged) {
    configurePainter();
    markNeedsSemanticsUpdate();
  }
  if (textChanged || linesChanged || selectionChanged) {
    markNeedsLayout();  // the caret may need scrolling into view; the text layout is cached
  } else {
    markNeedsPaint();
  }
}

void RenderEditable::configurePainter() {
  const TextEditingValue& value = props_.value;
  std::vector<InlineSpanRef> children;
  if (props_.obscureText) {
    // One obscuring character per UTF-16 unit keeps every offset valid in the shown text.
    std::string shown;
    const int length = value.length();
    shown.reserve(std::size_t(length) * props_.obscuringCharacter.size());
    for (int i = 0; i < length; ++i) shown += props_.obscuringCharacter;
    children.push_back(TextSpan::make({.text = std::move(shown)}));
  } else if (value.isComposing()) {
    TextStyle underline;
    underline.decoration = TextDecoration::underline();
    children.push_back(TextSpan::make({.text = value.textIn(0, value.composing.start)}));
    children.push_back(TextSpan::make({.text = value.textIn(value.composing.start, value.composing.end),
                                       .style = underline}));
    children.push_back(TextSpan::make({.text = value.textIn(value.composing.end, value.length())}));
  } else {
    children.push_back(TextSpan::make({.text = value.text}));
  }
  painter_.setText(TextSpan::make({.style = props_.style, .children = std::move(children)}));
  painter_.setTextAlign(props_.textAlign);
  painter_.setTextDirection(props_.textDirection);
  painter_.setTextScaler(props_.textScaler);
  painter_.setTextWidthBasis(isSingleLine() ? TextWidthBasis::longestLine : TextWidthBasis::parent);
}

void RenderEditable::layoutText(double width) const {
  if (isSingleLine() || !std::isfinite(width)) {
    // One line as wide as its text, so alignment and direction place it from the left edge.
    if (painter_.hasLayout() && std::abs(painter_.width() - std::ceil(painter_.maxIntrinsicWidth())) < 1e-9) return;
    painter_.layout(0, 1e12);
    const double natural = std::ceil(painter_.maxIntrinsicWidth());
    painter_.layout(natural, natural);
  } else {
    painter_.layout(width, width);
  }
}

double RenderEditable::preferredLineHeight() const { return painter_.preferredLineHeight(); }

double RenderEditable::heightFor(double width) const {
  layoutText(width);
  const double line = preferredLineHeight();
  const double text = std::max(painter_.height(), line);
  if (isSingleLine()) return line;
  const double minHeight = props_.minLines ? *props_.minLines * line : line;
  const double maxHeight = props_.maxLines ? *props_.maxLines * line : kInfinity;
  return std::clamp(text, std::min(minHeight, maxHeight), maxHeight);
}

void RenderEditable::performLayout() {
  const BoxConstraints& c = constraints();
  const double caretWidth = props_.caretWidth;
  const double available = c.hasBoundedWidth() ? std::max(0.0, c.maxWidth - caretWidth) : kInfinity;
  double height = heightFor(available);
  if (props_.expands && c.hasBoundedHeight()) height = c.maxHeight;
  const double textWidth = painter_.width();
  const double width = c.hasBoundedWidth() ? c.maxWidth : textWidth + caretWidth;
  setSize(c.constrain({width, height}));

  // Keep the caret in view: scroll the content by as little as needed.
  const Size box = size();
  const double contentWidth = (isSingleLine() || !std::isfinite(available) ? textWidth : available) + caretWidth;
  const double contentHeight = painter_.height();
  if (props_.value.hasSelection()) {
    const Offset caret = caretPrototypeOffset(props_.value.selection.extentOffset);
    const double caretHeight =
        painter_.getFullHeightForCaret({props_.value.selection.extentOffset}).value_or(preferredLineHeight());
    if (caret.dx + caretWidth - scroll_.dx > box.width) scroll_.dx = caret.dx + caretWidth - box.width;
    if (caret.dx < scroll_.dx) scroll_.dx = caret.dx;
    if (caret.dy + caretHeight - scroll_.dy > box.height) scroll_.dy = caret.dy + caretHeight - box.height;
    if (caret.dy < scroll_.dy) scroll_.dy = caret.dy;
  }
  scroll_.dx = std::clamp(scroll_.dx, 0.0, std::max(0.0, contentWidth - box.width));
  scroll_.dy = std::clamp(scroll_.dy, 0.0, std::max(0.0, contentHeight - box.height));
}

Offset RenderEditable::caretPrototypeOffset(int offset) const {
  const Rect prototype = Rect::fromLTWH(0, 0, props_.caretWidth, preferredLineHeight());
  Offset caret = painter_.getOffsetForCaret({offset}, prototype);
  if (isSingleLine()) {
    const double free = size().width - painter_.width() - props_.caretWidth;
    if (free > 0) caret.dx += free * alignmentFactor(props_.textAlign, props_.textDirection);
  }
  return caret;
}

Rect RenderEditable::caretRect(int offset) const {
  const Offset caret = caretPrototypeOffset(offset) - scroll_;
  const double height = painter_.getFullHeightForCaret({offset}).value_or(preferredLineHeight());
  return Rect::fromLTWH(caret.dx, caret.dy, props_.caretWidth, height);
}

TextPosition RenderEditable::positionForPoint(Offset local) const {
  Offset point = local + scroll_;
  if (isSingleLine()) {
    const double free = size().width - painter_.width() - props_.caretWidth;
    if (free > 0) point.dx -= free * alignmentFactor(props_.textAlign, props_.textDirection);
    point.dy = std::clamp(point.dy, 0.0, std::max(0.0, painter_.height() - 1));
  }
  return painter_.getPositionForOffset(point);
}

int RenderEditable::verticalMove(int offset, int lines) const {
  const Offset caret = painter_.getOffsetForCaret({offset}, Rect::fromLTWH(0, 0, props_.caretWidth, preferredLineHeight()));
  const double line = preferredLineHeight();
  const double y = caret.dy + line / 2 + lines * line;
  if (y < 0) return 0;
  if (y > painter_.height()) return props_.value.length();
  return painter_.getPositionForOffset({caret.dx, y}).offset;
}

TextRange RenderEditable::lineBoundary(int offset) const {
  if (isSingleLine()) return {0, props_.value.length()};
  return painter_.getLineBoundary({offset});
}

void RenderEditable::paint(PaintingContext& context, Offset offset) noexcept {
  const Rect bounds = Rect::fromOffsetSize({}, size());
  const auto contents = [this](PaintingContext& inner, Offset at) {
    Canvas& canvas = inner.canvas();
    const TextEditingValue& value = props_.value;
    Offset origin = at - scroll_;
    if (isSingleLine()) {
      const double free = size().width - painter_.width() - props_.caretWidth;
      if (free > 0) origin.dx += free * alignmentFactor(props_.textAlign, props_.textDirection);
    }
    const bool collapsed = value.selection.baseOffset == value.selection.extentOffset;
    if (value.hasSelection() && !collapsed && props_.selectionColor.alpha() > 0) {
      for (const TextBox& box : painter_.getBoxesForSelection(value.selection)) {
        canvas.drawRect(box.toRect().shift(origin), Paint{.color = props_.selectionColor});
      }
    }
    const bool caret = props_.showCaret && value.hasSelection() && collapsed;
    const auto drawCaret = [&] {
      canvas.drawRect(caretRect(value.selection.extentOffset).shift(at), Paint{.color = props_.caretColor});
    };
    if (caret && !props_.paintCaretAboveText) drawCaret();
    painter_.paint(canvas, origin);
    if (caret && props_.paintCaretAboveText) drawCaret();
  };
  context.pushClipRect(needsCompositing(), offset, bounds, contents);
}

void RenderEditable::handleEvent(const PointerEvent& event, const HitTestEntry&) {
  if (!onPointer_) return;
  switch (event.type) {
    case PointerEvent::Type::down:
      if (!(event.buttons & kPrimaryButton)) return;
      break;
    case PointerEvent::Type::move:
      if (!(event.buttons & kPrimaryButton)) return;
      break;
    case PointerEvent::Type::up:
    case PointerEvent::Type::cancel:
      break;
    default:
      return;
  }
  const PointerHandler handler = onPointer_;  // may be replaced during the call
  handler(event, positionForPoint(event.localPosition));
}

void RenderEditable::describeSemantics(SemanticsConfiguration& config) const {
  config.isTextField = true;
  config.isFocusable = true;
  if (!props_.obscureText) config.value = props_.value.text;
  config.textDirection = props_.textDirection;
}

double RenderEditable::computeMinIntrinsicWidth(double height) const {
  if (isSingleLine()) return computeMaxIntrinsicWidth(height);
  layoutText(kInfinity);
  return painter_.minIntrinsicWidth() + props_.caretWidth;
}

double RenderEditable::computeMaxIntrinsicWidth(double) const {
  layoutText(kInfinity);
  return painter_.width() + props_.caretWidth;
}

double RenderEditable::computeMinIntrinsicHeight(double width) const {
  return heightFor(std::isfinite(width) ? std::max(0.0, width - props_.caretWidth) : kInfinity);
}

double RenderEditable::computeMaxIntrinsicHeight(double width) const { return computeMinIntrinsicHeight(width); }

std::optional<double> RenderEditable::computeDistanceToActualBaseline(TextBaseline baseline) const {
  return painter_.computeDistanceToActualBaseline(baseline) - scroll_.dy;
}

// ---- TextFieldTapRegion ---------------------------------------------------------------------

namespace {

class RenderTextFieldTapRegion;

std::vector<RenderTextFieldTapRegion*>& tapRegions() {
  static std::vector<RenderTextFieldTapRegion*> regions;
  return regions;
}

// A pass-through box that is listed in the region while it is attached.
class RenderTextFieldTapRegion final : public RenderProxyBox {
 public:
  const char* typeName() const override { return "RenderTextFieldTapRegion"; }
  void attach(PipelineOwner& owner) override {
    RenderProxyBox::attach(owner);
    tapRegions().push_back(this);
  }
  void detach() override {
    auto& regions = tapRegions();
    regions.erase(std::remove(regions.begin(), regions.end(), this), regions.end());
    RenderProxyBox::detach();
  }
  ~RenderTextFieldTapRegion() override {
    auto& regions = tapRegions();
    regions.erase(std::remove(regions.begin(), regions.end(), this), regions.end());
  }
};

}  // namespace

std::unique_ptr<RenderObject> TextFieldTapRegion::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderTextFieldTapRegion>();
}

bool TextFieldTapRegion::contains(Offset globalPosition) {
  for (RenderTextFieldTapRegion* region : tapRegions()) {
    if (!region->hasSize()) continue;
    if (Rect::fromOffsetSize({}, region->size()).contains(region->globalToLocal(globalPosition))) return true;
  }
  return false;
}

// ---- EditableText ---------------------------------------------------------------------------

namespace {

class EditableLeaf final : public LeafRenderObjectWidget {
 public:
  EditableLeaf(KeyRef key, RenderEditable::Props props, RenderEditable::PointerHandler onPointer)
      : LeafRenderObjectWidget(std::move(key)), props_(std::move(props)), onPointer_(std::move(onPointer)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    auto render = std::make_unique<RenderEditable>(props_);
    render->setPointerHandler(onPointer_);
    return render;
  }
  void updateRenderObject(BuildContext&, RenderObject& renderObject) const override {
    auto& render = static_cast<RenderEditable&>(renderObject);
    render.setProps(props_);
    render.setPointerHandler(onPointer_);
  }

 private:
  RenderEditable::Props props_;
  RenderEditable::PointerHandler onPointer_;
};

bool isMultiline(const EditableText::Props& p) { return !p.maxLines || *p.maxLines != 1; }

bool isShortcut(const KeyEvent& e, char32_t letter) { return e.logical == std::uint64_t(letter); }

class EditableTextStateImpl final : public EditableTextState, public TextInputClient {
 public:
  void initState() override {
    listenTo(widget().props());
    lastValue_ = controller().value();
    history_.reset(lastValue_);
    if (focusNode().hasFocus()) handleFocusChanged(/*rebuild=*/false);
  }

  void didUpdateWidget(const EditableText& old) override {
    const EditableText::Props& p = widget().props();
    const EditableText::Props& o = old.props();
    if (p.controller != o.controller || p.focusNode != o.focusNode) {
      listenTo(p);
      if (focusNode().hasFocus() != focused_) handleFocusChanged(/*rebuild=*/false);
      if (p.controller != o.controller) {
        lastValue_ = controller().value();
        history_.reset(lastValue_);
        if (connection_) connection_->setEditingState(lastValue_.toState());
      }
    }
    const bool configChanged = p.readOnly != o.readOnly || p.obscureText != o.obscureText ||
                               p.keyboardType != o.keyboardType || p.textInputAction != o.textInputAction ||
                               p.autocorrect != o.autocorrect || p.autofillHints != o.autofillHints ||
                               isMultiline(p) != isMultiline(o);
    if (configChanged && connection_) closeInputConnection();
    if (focusNode().hasFocus()) openInputConnection();
    if (p.cursorBlinks != o.cursorBlinks) restartBlink();
    updateTapOutsideRoute();
  }

  void dispose() noexcept override {
    *alive_ = false;
    controllerSubscription_ = {};
    focusSubscription_ = {};
    blinkTimer_.cancel();
    if (tapRouteAdded_) GestureBinding::instance().pointerRouter().removeGlobalRoute(this);
    try {
      closeInputConnection();
    } catch (...) {
      // The platform is going away with the field; nothing to tell.
    }
  }

  WidgetRef build(BuildContext& context) override {
    const EditableText::Props& p = widget().props();
    TextScaler scaler = TextScaler::noScaling();
    if (const MediaQuery* query = context.dependOnInheritedModel<MediaQuery>(int(MediaQueryAspect::textScaler))) {
      scaler = query->data().textScaler;
    }
    RenderEditable::Props rp{
        .value = controller().value(),
        .style = p.style,
        .textAlign = p.textAlign,
        .textDirection = p.textDirection.value_or(Directionality::of(context)),
        .textScaler = scaler,
        .maxLines = p.maxLines,
        .minLines = p.minLines,
        .expands = p.expands,
        .obscureText = p.obscureText,
        .obscuringCharacter = p.obscuringCharacter,
        .showCaret = caretVisible(),
        .caretColor = p.cursorColor,
        .caretWidth = p.cursorWidth,
        .selectionColor = focusNode().hasFocus() ? p.selectionColor : Color(0),
    };
    std::weak_ptr<bool> alive = alive_;
    RenderEditable::PointerHandler onPointer = [this, alive](const PointerEvent& event, TextPosition position) {
      if (auto guard = alive.lock(); guard && *guard) handlePointer(event, position);
    };
    scheduleCaretRectUpdate();
    WidgetRef child = make<TextFieldTapRegion>(
        {.child = std::make_shared<const EditableLeaf>(editableKey_, std::move(rp), std::move(onPointer))});
    if (!p.testId.empty()) {
      child = make<Semantics>({.identifier = p.testId, .textField = true, .enabled = !p.readOnly, .child = child});
    }
    return make<Focus>({
        .focusNode = p.focusNode,
        .autofocus = p.autofocus,
        // The node may outlive this state (it belongs to the caller): the handler checks.
        .onKeyEvent = [this, alive](FocusNode&, const KeyEvent& event) {
          auto guard = alive.lock();
          return guard && *guard ? handleKey(event) : KeyEventResult::ignored;
        },
        .child = make<MouseRegion>({.cursor = MouseCursor::text(), .opaque = false, .child = child}),
    });
  }

  // ---- EditableTextState ----

  void requestKeyboard() override {
    if (!controller().value().hasSelection()) controller().setSelection(TextSelection::collapsed(controller().value().length()));
    if (focusNode().hasFocus()) {
      openInputConnection();
      if (connection_) connection_->show();
    } else {
      focusNode().requestFocus();
    }
  }

  bool hasInputConnection() const override { return connection_ && connection_->attached(); }

  RenderEditable* renderEditable() const override {
    return dynamic_cast<RenderEditable*>(editableKey_->currentRenderObject());
  }

  void userUpdateValue(const TextEditingValue& requested, SelectionChangedCause cause) override {
    const EditableText::Props& p = widget().props();
    const TextEditingValue current = controller().value();
    TextEditingValue next = requested.clamped();
    if (p.readOnly) {
      next = current;
      next.selection = requested.clamped().selection;
    } else if (next.text != current.text || next.composing != current.composing) {
      for (const TextInputFormatterRef& formatter : p.inputFormatters) {
        if (formatter) next = formatter->formatEditUpdate(current, next).clamped();
      }
    }
    const bool textChanged = next.text != current.text;
    const bool selectionChanged = next.selection != current.selection;
    const auto onChanged = p.onChanged;
    const auto onSelectionChanged = p.onSelectionChanged;
    controller().setValue(std::move(next));
    if (textChanged && onChanged) onChanged(controller().text());
    if (selectionChanged && onSelectionChanged) onSelectionChanged(controller().selection(), cause);
  }

  void copySelection() override {
    const TextEditingValue& v = controller().value();
    if (widget().props().obscureText || !v.hasSelection() || v.selection.start() == v.selection.end()) return;
    if (!installedPlatformMessenger()) return;
    Clipboard::setData({.text = v.textIn(v.selection.start(), v.selection.end())}).ignore();
  }

  void cutSelection() override {
    const TextEditingValue v = controller().value();
    if (widget().props().obscureText || widget().props().readOnly) return;
    if (!v.hasSelection() || v.selection.start() == v.selection.end()) return;
    copySelection();
    history_.breakCoalescing();
    userUpdateValue(v.replaced(v.selection.start(), v.selection.end(), ""), SelectionChangedCause::keyboard);
    history_.breakCoalescing();
  }

  void pasteText() override {
    if (widget().props().readOnly || !installedPlatformMessenger()) return;
    std::weak_ptr<bool> alive = alive_;
    Clipboard::getData().onComplete([this, alive](const Future<std::optional<ClipboardData>>& result) {
      if (auto guard = alive.lock(); !guard || !*guard) return;
      if (result.hasError()) return;  // nothing to paste
      const std::optional<ClipboardData>& data = result.peek();
      if (!data || !data->text || data->text->empty()) return;
      insertPasted(*data->text);
    });
  }

  void selectAll() override {
    const TextEditingValue& v = controller().value();
    select({0, v.length()}, SelectionChangedCause::keyboard);
  }

  void undo() override { applyHistory(history_.undo()); }
  void redo() override { applyHistory(history_.redo()); }

  bool caretVisible() const override { return focused_ && caretOn_ && !widget().props().readOnly; }

  // ---- TextInputClient ----

  TextEditingState currentTextEditingState() const override { return controller().value().toState(); }

  void updateEditingState(const TextEditingState& state) override {
    if (widget().props().readOnly) return;
    const TextEditingValue incoming = TextEditingValue::fromState(state);
    fromPlatform_ = true;
    userUpdateValue(incoming, SelectionChangedCause::keyboard);
    fromPlatform_ = false;
    // A formatter changed the platform's edit: the platform must show the result.
    if (controller().value() != incoming && connection_) connection_->setEditingState(controller().value().toState());
  }

  void performAction(const std::string& action) override {
    if (action == TextInputAction::newline && isMultiline(widget().props())) {
      insertText("\n");
      return;
    }
    submit(action);
  }

  void connectionClosed() override {
    connection_.reset();
    controller().clearComposing();
    focusNode().unfocus();
  }

 private:
  TextEditingController& controller() const { return *widget().props().controller; }
  FocusNode& focusNode() const { return *widget().props().focusNode; }

  void listenTo(const EditableText::Props& p) {
    HF_DCHECK(p.controller && p.focusNode);
    controllerSubscription_ = p.controller->addListener([this] { handleControllerChanged(); });
    focusSubscription_ = p.focusNode->addListener([this] { handleFocusChanged(/*rebuild=*/true); });
  }

  void handleControllerChanged() {
    const TextEditingValue& value = controller().value();
    if (value == lastValue_) return;
    const bool textChanged = value.text != lastValue_.text;
    lastValue_ = value;
    if (!applyingHistory_) history_.record(value);
    if (connection_ && !fromPlatform_) connection_->setEditingState(value.toState());
    if (textChanged || focused_) restartBlink();
    setState();
  }

  void handleFocusChanged(bool rebuild) {
    const bool focused = focusNode().hasFocus();
    if (focused == focused_) return;
    focused_ = focused;
    if (focused) {
      if (!controller().value().hasSelection()) {
        controller().setSelection(TextSelection::collapsed(controller().value().length()));
      }
      openInputConnection();
      restartBlink();
    } else {
      closeInputConnection();
      controller().clearComposing();
      blinkTimer_.cancel();
      caretOn_ = false;
    }
    updateTapOutsideRoute();
    if (rebuild) setState();
  }

  // A global pointer route watches for downs outside the region while focused.
  void updateTapOutsideRoute() {
    const bool wanted = focused_ && static_cast<bool>(widget().props().onTapOutside);
    if (wanted == tapRouteAdded_) return;
    tapRouteAdded_ = wanted;
    PointerRouter& router = GestureBinding::instance().pointerRouter();
    if (!wanted) return router.removeGlobalRoute(this);
    std::weak_ptr<bool> alive = alive_;
    router.addGlobalRoute(this, [this, alive](const PointerEvent& event) {
      if (auto guard = alive.lock(); !guard || !*guard) return;
      if (event.type != PointerEvent::Type::down || TextFieldTapRegion::contains(event.position)) return;
      if (const auto onTapOutside = widget().props().onTapOutside) onTapOutside(event);
    });
  }

  TextInputConfiguration configuration() const {
    const EditableText::Props& p = widget().props();
    const bool multi = isMultiline(p);
    TextInputConfiguration config;
    config.inputType = !p.keyboardType.empty() ? p.keyboardType : (multi ? "multiline" : "text");
    config.inputAction = !p.textInputAction.empty() ? p.textInputAction
                                                    : (multi ? TextInputAction::newline : TextInputAction::done);
    config.obscureText = p.obscureText;
    config.autocorrect = p.autocorrect && !p.obscureText;
    config.autofillHints = p.autofillHints;
    return config;
  }

  void openInputConnection() {
    if (widget().props().readOnly || hasInputConnection()) return;
    connection_ = TextInput::attach(*this, configuration());
    connection_->setEditingState(controller().value().toState());
    connection_->show();
    lastCaretRect_.reset();
    scheduleCaretRectUpdate();
  }

  void closeInputConnection() {
    if (!connection_) return;
    connection_->close();
    connection_.reset();
  }

  // ---- Caret ----

  void restartBlink() {
    blinkTimer_.cancel();
    const bool wasOn = caretOn_;
    caretOn_ = focused_;
    if (caretOn_ != wasOn) updateCaretPaint();
    if (!focused_ || !widget().props().cursorBlinks) return;
    std::weak_ptr<bool> alive = alive_;
    blinkTimer_ = Timer::periodic(EditableText::kCaretBlinkHalfPeriod, [this, alive] {
      if (auto guard = alive.lock(); !guard || !*guard) return;
      caretOn_ = !caretOn_;
      updateCaretPaint();
    });
  }

  // The blink repaints the caret only; it does not rebuild.
  void updateCaretPaint() {
    RenderEditable* render = renderEditable();
    if (!render) return;
    RenderEditable::Props props = render->props();
    props.showCaret = caretVisible();
    render->setProps(std::move(props));
  }

  void scheduleCaretRectUpdate() {
    if (!hasInputConnection() || caretRectScheduled_) return;
    WidgetsBinding* binding = WidgetsBinding::instanceOrNull();
    if (!binding) return;
    caretRectScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    binding->addPostFrameCallback([this, alive](Duration) {
      if (auto guard = alive.lock(); !guard || !*guard) return;
      caretRectScheduled_ = false;
      sendCaretRect();
    });
  }

  void sendCaretRect() {
    RenderEditable* render = renderEditable();
    if (!render || !hasInputConnection() || !render->hasSize()) return;
    const TextEditingValue& v = controller().value();
    const Rect local = render->caretRect(v.hasSelection() ? v.selection.extentOffset : v.length());
    const Offset origin = render->localToGlobal({local.left, local.top});
    const TextInputCaretRect rect{origin.dx, origin.dy, local.width(), local.height()};
    if (lastCaretRect_ && *lastCaretRect_ == rect) return;
    lastCaretRect_ = rect;
    connection_->setCaretRect(rect);
  }

  // ---- Editing ----

  void select(TextSelection selection, SelectionChangedCause cause) {
    TextEditingValue next = controller().value();
    next.selection = selection;
    userUpdateValue(next, cause);
  }

  TextSelection currentSelection() const {
    const TextEditingValue& v = controller().value();
    return v.hasSelection() ? v.selection : TextSelection::collapsed(v.length());
  }

  void insertText(std::string_view text) {
    const TextEditingValue& v = controller().value();
    const TextSelection s = currentSelection();
    userUpdateValue(v.replaced(s.start(), s.end(), text), SelectionChangedCause::keyboard);
  }

  void insertPasted(std::string text) {
    if (!isMultiline(widget().props())) std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    history_.breakCoalescing();
    insertText(text);
    history_.breakCoalescing();
  }

  void deleteRange(int start, int end) {
    if (start == end) return;
    userUpdateValue(controller().value().replaced(start, end, ""), SelectionChangedCause::keyboard);
  }

  void applyHistory(std::optional<TextEditingValue> value) {
    if (!value || widget().props().readOnly) return;
    const std::string before = controller().text();
    applyingHistory_ = true;
    controller().setValue(*value);
    applyingHistory_ = false;
    const auto onChanged = widget().props().onChanged;
    if (controller().text() != before && onChanged) onChanged(controller().text());
  }

  void submit(const std::string& action) {
    const EditableText::Props& p = widget().props();
    controller().clearComposing();
    const auto onSubmitted = p.onSubmitted;
    const auto onEditingComplete = p.onEditingComplete;
    if (onSubmitted) onSubmitted(controller().text());
    if (onEditingComplete) {
      onEditingComplete();
    } else if (action == TextInputAction::next) {
      focusNode().nextFocus();
    } else if (action == TextInputAction::previous) {
      focusNode().previousFocus();
    } else if (action != TextInputAction::newline) {
      focusNode().unfocus();
    }
  }

  // ---- Keyboard ----

  KeyEventResult handleKey(const KeyEvent& e) {
    if (e.type == KeyEvent::Type::up) return KeyEventResult::ignored;
    const EditableText::Props& p = widget().props();
    const bool shift = e.modifiers & kModifierShift;
    const bool ctrl = e.modifiers & kModifierControl;
    const bool alt = e.modifiers & (kModifierAlt | kModifierMeta);
    const TextEditingValue v = controller().value();
    const std::string& text = v.text;
    const int length = v.length();
    const TextSelection s = currentSelection();
    const bool collapsed = s.baseOffset == s.extentOffset;
    const auto moveTo = [&](int offset) {
      select(shift ? TextSelection{s.baseOffset, offset} : TextSelection::collapsed(offset), SelectionChangedCause::keyboard);
      history_.breakCoalescing();
      return KeyEventResult::handled;
    };
    if (alt) return KeyEventResult::ignored;
    if (ctrl) {
      if (isShortcut(e, 'a')) return selectAll(), KeyEventResult::handled;
      if (isShortcut(e, 'c')) return copySelection(), KeyEventResult::handled;
      if (isShortcut(e, 'x')) return cutSelection(), KeyEventResult::handled;
      if (isShortcut(e, 'v')) return pasteText(), KeyEventResult::handled;
      if (isShortcut(e, 'z')) return (shift ? redo() : undo()), KeyEventResult::handled;
      if (isShortcut(e, 'y')) return redo(), KeyEventResult::handled;
    }
    RenderEditable* render = renderEditable();
    const bool multi = isMultiline(p);
    switch (e.logical) {
      case LogicalKey::arrowLeft:
        if (!shift && !collapsed && !ctrl) return moveTo(s.start());
        return moveTo(ctrl ? previousWordBoundary(text, s.extentOffset) : previousCharacterBoundary(text, s.extentOffset));
      case LogicalKey::arrowRight:
        if (!shift && !collapsed && !ctrl) return moveTo(s.end());
        return moveTo(ctrl ? nextWordBoundary(text, s.extentOffset) : nextCharacterBoundary(text, s.extentOffset));
      case LogicalKey::arrowUp:
      case LogicalKey::arrowDown:
      case LogicalKey::pageUp:
      case LogicalKey::pageDown: {
        const bool up = e.logical == LogicalKey::arrowUp || e.logical == LogicalKey::pageUp;
        if (!multi || !render) return moveTo(up ? 0 : length);
        int lines = 1;
        if (e.logical == LogicalKey::pageUp || e.logical == LogicalKey::pageDown) {
          lines = std::max(1, int(render->size().height / std::max(1.0, render->preferredLineHeight())));
        }
        return moveTo(render->verticalMove(s.extentOffset, up ? -lines : lines));
      }
      case LogicalKey::home:
      case LogicalKey::end: {
        const bool home = e.logical == LogicalKey::home;
        if (ctrl || !render) return moveTo(home ? 0 : length);
        const TextRange line = render->lineBoundary(s.extentOffset);
        return moveTo(home ? line.start : line.end);
      }
      case LogicalKey::backspace:
      case LogicalKey::del: {
        if (p.readOnly) return KeyEventResult::ignored;
        if (!collapsed) {
          deleteRange(s.start(), s.end());
        } else if (e.logical == LogicalKey::backspace) {
          deleteRange(ctrl ? previousWordBoundary(text, s.extentOffset) : previousCharacterBoundary(text, s.extentOffset),
                      s.extentOffset);
        } else {
          deleteRange(s.extentOffset,
                      ctrl ? nextWordBoundary(text, s.extentOffset) : nextCharacterBoundary(text, s.extentOffset));
        }
        return KeyEventResult::handled;
      }
      case LogicalKey::enter:
        if (p.readOnly) return KeyEventResult::ignored;
        if (multi && (p.textInputAction.empty() || p.textInputAction == TextInputAction::newline)) {
          insertText("\n");
        } else {
          submit(configuration().inputAction);
        }
        return KeyEventResult::handled;
      default:
        return KeyEventResult::ignored;
    }
  }

  // ---- Pointer ----

  void handlePointer(const PointerEvent& event, TextPosition position) {
    const EditableText::Props& p = widget().props();
    const std::string& text = controller().text();
    if (event.type == PointerEvent::Type::down) {
      if (!focusNode().hasFocus()) focusNode().requestFocus();
      const TimePoint now = EventLoop::current().now();
      const bool repeat = lastClick_ && now - *lastClick_ <= EditableText::kDoubleClickTimeout &&
                          (event.position - lastClickPosition_).distance() < 4;
      clickCount_ = repeat ? clickCount_ + 1 : 1;
      lastClick_ = now;
      lastClickPosition_ = event.position;
      history_.breakCoalescing();
      if (!p.enableInteractiveSelection) {
        select(TextSelection::collapsed(position.offset), SelectionChangedCause::tap);
        return;
      }
      if (clickCount_ >= 2) {
        dragWord_ = wordAt(text, position.offset);
        select({dragWord_->start, dragWord_->end}, SelectionChangedCause::doubleTap);
      } else if ((event.modifiers & kModifierShift) && controller().value().hasSelection()) {
        dragWord_.reset();
        dragAnchor_ = controller().selection().baseOffset;
        select({dragAnchor_, position.offset}, SelectionChangedCause::tap);
      } else {
        dragWord_.reset();
        dragAnchor_ = position.offset;
        select(TextSelection::collapsed(position.offset), SelectionChangedCause::tap);
      }
      pressed_ = true;
    } else if (event.type == PointerEvent::Type::move) {
      if (!pressed_ || !p.enableInteractiveSelection) return;
      if (dragWord_) {
        const TextRange word = wordAt(text, position.offset);
        if (position.offset < dragWord_->start) {
          select({dragWord_->end, word.start}, SelectionChangedCause::drag);
        } else {
          select({dragWord_->start, std::max(word.end, dragWord_->end)}, SelectionChangedCause::drag);
        }
      } else {
        select({dragAnchor_, position.offset}, SelectionChangedCause::drag);
      }
    } else {
      pressed_ = false;
    }
  }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<GlobalKey> editableKey_ = GlobalKey::create();
  Subscription controllerSubscription_;
  Subscription focusSubscription_;
  std::unique_ptr<TextInputConnection> connection_;
  TextEditingValue lastValue_;
  TextEditingHistory history_;
  Timer blinkTimer_;
  bool caretOn_ = false;
  bool focused_ = false;
  bool fromPlatform_ = false;
  bool applyingHistory_ = false;
  bool caretRectScheduled_ = false;
  bool tapRouteAdded_ = false;
  std::optional<TextInputCaretRect> lastCaretRect_;
  // Pointer gestures.
  std::optional<TimePoint> lastClick_;
  Offset lastClickPosition_;
  int clickCount_ = 0;
  int dragAnchor_ = 0;
  std::optional<TextRange> dragWord_;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<State> EditableText::createState() const { return std::make_unique<EditableTextStateImpl>(); }

}  // namespace ui
