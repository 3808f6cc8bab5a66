// WidgetTester: drives the widget binding on the fake event loop. Frames happen only when the
// test pumps; time advances with pump(duration). Finders locate elements by key, test id
// (semantics identifier or string value key), text, widget type or semantics label.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/services/text_input.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class FakePlatformMessenger;
class RenderBox;
class SemanticsNode;
struct KeyEvent;

// Describes a set of elements in the current tree.
class Finder {
 public:
  using Predicate = std::function<bool(Element&)>;
  Finder(std::string description, Predicate predicate)
      : description_(std::move(description)), predicate_(std::move(predicate)) {}
  const std::string& description() const { return description_; }
  std::vector<Element*> evaluate(Element* root) const;

 private:
  std::string description_;
  Predicate predicate_;
};

namespace find {
Finder byKey(const Key& key);
Finder byValueKey(const std::string& value);
// A Semantics identifier or a ValueKey<std::string> equal to `id`.
Finder byTestId(const std::string& id);
// Text and RichText widgets whose plain text equals `text`.
Finder text(const std::string& text);
Finder textContaining(const std::string& part);
Finder byType(std::type_index type);
template <class W>
Finder byType() {
  return byType(typeid(W));
}
// Render objects whose semantics label equals `label`.
Finder bySemanticsLabel(const std::string& label);
Finder byWidgetPredicate(std::string description, std::function<bool(const Widget&)> predicate);
}  // namespace find

class WidgetTester {
 public:
  // Makes the binding with a `size` (logical) view at `devicePixelRatio`; semantics are on.
  explicit WidgetTester(Size size = {800, 600}, double devicePixelRatio = 1.0);
  ~WidgetTester();
  WidgetTester(const WidgetTester&) = delete;
  WidgetTester& operator=(const WidgetTester&) = delete;

  WidgetsBinding& binding() { return *binding_; }

  // Shows `widget` (inside a left-to-right Directionality) and pumps one frame.
  void pumpWidget(WidgetRef widget, Duration duration = Duration(0));
  // Advances fake time by `duration` (timers fire) and runs a frame if one was requested.
  void pump(Duration duration = Duration(0));
  // Pumps in `step`s until no frame is requested; returns the number of pumps. Fails the test
  // when still animating after `timeout`.
  int pumpAndSettle(Duration step = Duration(100000), Duration timeout = Duration(10000000));
  bool hasScheduledFrame() const;

  // ---- Finding ----
  std::vector<Element*> findAll(const Finder& finder) const;
  // Exactly one match (a test failure and null otherwise).
  Element* findOne(const Finder& finder) const;
  bool any(const Finder& finder) const { return !findAll(finder).empty(); }
  RenderObject* renderObjectOf(const Finder& finder) const;
  template <class R>
  R* renderObject(const Finder& finder) const {
    return dynamic_cast<R*>(renderObjectOf(finder));
  }
  template <class S>
  S* state(const Finder& finder) const;
  // Global rectangle, size and centre of the first render box under the match.
  Rect getRect(const Finder& finder) const;
  Size getSize(const Finder& finder) const { return getRect(finder).size(); }
  Offset getCenter(const Finder& finder) const { return getRect(finder).center(); }
  Offset getTopLeft(const Finder& finder) const { return getRect(finder).topLeft(); }

  // ---- Semantics ----
  const SemanticsNode* semanticsRoot() const;
  // The first semantics node with this identifier / label, or null.
  const SemanticsNode* semanticsById(const std::string& identifier) const;
  const SemanticsNode* semanticsByLabel(const std::string& label) const;

  // ---- Input (events dispatched through the binding; pump afterwards to see effects) ----
  void tap(const Finder& finder, int buttons = kPrimaryButton);
  void tapAt(Offset position, int buttons = kPrimaryButton);
  // Down, then a move every 100 ms of fake time, then up.
  void longPress(const Finder& finder, Duration hold = Duration(600000));
  void drag(const Finder& finder, Offset by, int steps = 5);
  void dragFrom(Offset start, Offset by, int steps = 5);
  void hover(Offset position);
  void scroll(const Finder& finder, Offset delta);
  void sendPointer(const PointerEvent& event);
  // A drag of `by` whose release moves at `speed` logical pixels per second (a fling).
  void fling(const Finder& finder, Offset by, double speed, int steps = 10);
  void flingFrom(Offset start, Offset by, double speed, int steps = 10);
  // A mouse-wheel (or trackpad) scroll of `delta` at `position`.
  void scrollAt(Offset position, Offset delta);
  // The cursor the mouse regions under the mouse ask for (CSS name).
  std::string mouseCursor() const;

  // ---- Keyboard (dispatched through the focus manager; pump afterwards to see effects) ----
  // True when a handler consumed the event.
  bool sendKeyEvent(const KeyEvent& event);
  bool sendKeyDownEvent(std::uint64_t logical, std::uint32_t modifiers = 0);
  bool sendKeyUpEvent(std::uint64_t logical, std::uint32_t modifiers = 0);
  // Down and up of `logical` with `modifiers` held; true when the down was consumed.
  bool pressKey(std::uint64_t logical, std::uint32_t modifiers = 0);

  // ---- Text input (pump afterwards to see effects) ----
  // Taps the editable text under `finder` and pumps, so that it takes the focus and opens its
  // text input connection.
  void showKeyboard(const Finder& finder);
  // Shows the keyboard for `finder`, then replaces its whole text with `text` (caret at the
  // end) as the platform's input method would. Fails the test when no field takes the input.
  void enterText(const Finder& finder, const std::string& text);
  // Sends `state` to the field holding the text input connection, as the input method would.
  void updateEditingState(const TextEditingState& state);

  // ---- Pictures ----
  // The current frame as PNG bytes (device pixels).
  std::vector<std::uint8_t> renderPng() const;
  // Compares the frame with the golden file `name` under $HF_SOURCE_DIR/<goldenDir>; writes
  // it instead when HF_UPDATE_GOLDENS is set. True when they match.
  bool matchesGolden(const std::string& goldenDir, const std::string& name) const;

 private:
  void runFrame();
  std::unique_ptr<WidgetsBinding> binding_;
  class Host;
  std::unique_ptr<Host> host_;
  int nextPointer_ = 1;
};

// The platform's side of "hf/textinput" for tests. It answers the app's calls on `messenger`
// (replacing any mock handler of that channel), remembers what a platform would (the client,
// its configuration, editing state, visibility and caret) and sends input-method edits,
// actions and the closing of the connection back through the messenger. Each send flushes
// microtasks; pump afterwards to see frames. Must not outlive the messenger.
class FakeTextInputPlatform {
 public:
  explicit FakeTextInputPlatform(FakePlatformMessenger& messenger);
  FakeTextInputPlatform(const FakeTextInputPlatform&) = delete;
  FakeTextInputPlatform& operator=(const FakeTextInputPlatform&) = delete;

  // The method names received, in order ("TextInput.setClient", ...).
  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  bool hasClient() const { return clientId_.has_value(); }
  int clientId() const { return clientId_.value_or(-1); }
  // The configuration sent with the last "TextInput.setClient".
  const Json& configuration() const { return *configuration_; }
  const TextEditingState& editingState() const { return state_; }
  bool visible() const { return visible_; }
  const std::optional<TextInputCaretRect>& caretRect() const { return caretRect_; }

  // ---- Platform -> app ----
  void updateEditingState(const TextEditingState& state);
  // An input method composing `text` (caret `cursor` UTF-16 units into it), committing text,
  // and ending the composition (an uncommitted one is abandoned).
  void setComposingText(const std::string& text, int cursor);
  void commitText(const std::string& text);
  void endComposing();
  void performAction(const std::string& action);
  void closeConnection();

 private:
  void send(const std::string& method, Json args);
  FakePlatformMessenger& messenger_;
  std::vector<std::string> log_;
  std::optional<int> clientId_;
  std::shared_ptr<Json> configuration_;
  TextEditingState state_;
  bool visible_ = false;
  std::optional<TextInputCaretRect> caretRect_;
};

template <class S>
S* WidgetTester::state(const Finder& finder) const {
  Element* element = findOne(finder);
  if (!element) return nullptr;
  auto* stateful = dynamic_cast<StatefulElement*>(element);
  return stateful ? dynamic_cast<S*>(&stateful->state()) : nullptr;
}

}  // namespace ui
