#include "toolkit/testing/widget_tester.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "toolkit/foundation/check.h"
#include <fstream>
#include <iterator>

#include "toolkit/animation/scheduler.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/painting/image.h"
#include "toolkit/rendering/box.h"
#include "toolkit/rendering/object.h"
#include "toolkit/rendering/paragraph.h"
#include "toolkit/rendering/semantics.h"
#include "toolkit/rendering/view.h"
#include <nlohmann/json.hpp>

#include "toolkit/foundation/utf.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/services/system_channels.h"
#include "toolkit/services/text_input.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/text.h"
#include "toolkit/gestures/gesture_binding.h"

namespace ui {

// Records requests and frames; the tester decides when frames run.
class WidgetTester::Host final : public FrameHost {
 public:
  void scheduleFrame() override { requested = true; }
  void presentFrame(const std::uint8_t*, int, int, int, const std::vector<DeviceRect>& damage) override {
    ++presented;
    lastDamage = damage;
  }
  bool requested = false;
  int presented = 0;
  std::vector<DeviceRect> lastDamage;
};

namespace {

FakeEventLoop& fakeLoop() {
  auto* loop = dynamic_cast<FakeEventLoop*>(EventLoop::currentOrNull());
  HF_CHECK(loop != nullptr);  // the widget tester runs on the fake event loop
  return *loop;
}

std::string plainTextOf(Element& element) {
  if (auto* paragraph = dynamic_cast<RenderParagraph*>(element.renderObject());
      paragraph && dynamic_cast<const RichText*>(&element.widget())) {
    return paragraph->plainText();
  }
  return {};
}

}  // namespace

std::vector<Element*> Finder::evaluate(Element* root) const {
  std::vector<Element*> out;
  if (!root) return out;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (predicate_(e)) out.push_back(&e);
    e.visitChildren(walk);
  };
  walk(*root);
  return out;
}

namespace find {

Finder byKey(const Key& key) {
  return Finder("key", [&key](Element& e) { return e.widget().key() && *e.widget().key() == key; });
}

Finder byValueKey(const std::string& value) {
  return Finder("value key \"" + value + "\"", [value](Element& e) {
    auto* key = dynamic_cast<const ValueKey<std::string>*>(e.widget().key());
    return key && key->value() == value;
  });
}

Finder byTestId(const std::string& id) {
  return Finder("test id \"" + id + "\"", [id](Element& e) {
    if (auto* semantics = dynamic_cast<const Semantics*>(&e.widget())) {
      return semantics->props().identifier == id;
    }
    auto* key = dynamic_cast<const ValueKey<std::string>*>(e.widget().key());
    return key && key->value() == id;
  });
}

Finder text(const std::string& text) {
  return Finder("text \"" + text + "\"", [text](Element& e) {
    if (auto* t = dynamic_cast<const Text*>(&e.widget())) return !t->props().span && t->props().data == text;
    return dynamic_cast<const RichText*>(&e.widget()) && plainTextOf(e) == text &&
           !(e.parent() && dynamic_cast<const Text*>(&e.parent()->widget()));
  });
}

Finder textContaining(const std::string& part) {
  return Finder("text containing \"" + part + "\"", [part](Element& e) {
    if (auto* t = dynamic_cast<const Text*>(&e.widget())) return t->props().data.find(part) != std::string::npos;
    return false;
  });
}

Finder byType(std::type_index type) {
  return Finder(std::string("type ") + type.name(), [type](Element& e) { return std::type_index(typeid(e.widget())) == type; });
}

Finder bySemanticsLabel(const std::string& label) {
  return Finder("semantics label \"" + label + "\"", [label](Element& e) {
    auto* ro = dynamic_cast<RenderObjectElement*>(&e) ? e.renderObject() : nullptr;
    if (!ro) return false;
    SemanticsConfiguration config;
    ro->describeSemantics(config);
    return config.label == label;
  });
}

Finder byWidgetPredicate(std::string description, std::function<bool(const Widget&)> predicate) {
  return Finder(std::move(description), [predicate = std::move(predicate)](Element& e) { return predicate(e.widget()); });
}

}  // namespace find

WidgetTester::WidgetTester(Size size, double devicePixelRatio) : host_(std::make_unique<Host>()) {
  binding_ = std::make_unique<WidgetsBinding>();
  binding_->setHost(host_.get());
  binding_->pipelineOwner().setSemanticsEnabled(true);
  WindowMetrics metrics;
  metrics.physicalSize = {size.width * devicePixelRatio, size.height * devicePixelRatio};
  metrics.devicePixelRatio = devicePixelRatio;
  binding_->handleMetrics(metrics);
}

WidgetTester::~WidgetTester() {
  binding_.reset();
  if (auto* loop = dynamic_cast<FakeEventLoop*>(EventLoop::currentOrNull())) loop->flushMicrotasks();
}

void WidgetTester::runFrame() {
  host_->requested = false;
  const Duration stamp = std::chrono::duration_cast<Duration>(fakeLoop().now().time_since_epoch());
  binding_->handleBeginFrame(stamp);
  fakeLoop().flushMicrotasks();
  binding_->handleDrawFrame();
  fakeLoop().flushMicrotasks();
}

void WidgetTester::pumpWidget(WidgetRef widget, Duration duration) {
  binding_->attachRootWidget(make<Directionality>({.textDirection = TextDirection::ltr, .child = std::move(widget)}));
  if (duration > Duration(0)) fakeLoop().elapse(duration);
  runFrame();
}

void WidgetTester::pump(Duration duration) {
  if (duration > Duration(0)) fakeLoop().elapse(duration);
  fakeLoop().flushMicrotasks();
  runFrame();
}

bool WidgetTester::hasScheduledFrame() const { return host_->requested || binding_->scheduler().hasScheduledFrame(); }

int WidgetTester::pumpAndSettle(Duration step, Duration timeout) {
  int count = 0;
  Duration elapsed{0};
  do {
    if (elapsed > timeout) {
      ADD_FAILURE() << "pumpAndSettle timed out: still animating";
      break;
    }
    pump(step);
    elapsed += step;
    ++count;
  } while (hasScheduledFrame());
  return count;
}

std::vector<Element*> WidgetTester::findAll(const Finder& finder) const {
  return finder.evaluate(binding_->rootElement());
}

Element* WidgetTester::findOne(const Finder& finder) const {
  auto all = findAll(finder);
  if (all.size() != 1) {
    ADD_FAILURE() << "expected exactly one widget with " << finder.description() << ", found " << all.size();
    return nullptr;
  }
  return all.front();
}

RenderObject* WidgetTester::renderObjectOf(const Finder& finder) const {
  Element* element = findOne(finder);
  return element ? element->renderObject() : nullptr;
}

Rect WidgetTester::getRect(const Finder& finder) const {
  auto* box = dynamic_cast<RenderBox*>(renderObjectOf(finder));
  if (!box || !box->hasSize()) {
    ADD_FAILURE() << "no laid-out box for " << finder.description();
    return {};
  }
  return box->getTransformTo(nullptr).transformRect(Rect::fromOffsetSize({}, box->size()));
}

const SemanticsNode* WidgetTester::semanticsRoot() const { return binding_->pipelineOwner().semanticsRoot(); }

const SemanticsNode* WidgetTester::semanticsById(const std::string& identifier) const {
  const SemanticsNode* found = nullptr;
  if (auto* root = semanticsRoot()) {
    root->visit([&](const SemanticsNode& n) {
      if (n.config.identifier == identifier) found = &n;
      return found == nullptr;
    });
  }
  return found;
}

const SemanticsNode* WidgetTester::semanticsByLabel(const std::string& label) const {
  const SemanticsNode* found = nullptr;
  if (auto* root = semanticsRoot()) {
    root->visit([&](const SemanticsNode& n) {
      if (n.config.label == label) found = &n;
      return found == nullptr;
    });
  }
  return found;
}

void WidgetTester::sendPointer(const PointerEvent& event) {
  PointerEvent e = event;
  e.timeStamp = std::chrono::duration_cast<Duration>(fakeLoop().now().time_since_epoch());
  binding_->handlePointerEvent(e);
  fakeLoop().flushMicrotasks();
}

void WidgetTester::tapAt(Offset position, int buttons) {
  const int pointer = nextPointer_++;
  sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .position = position, .buttons = buttons});
  sendPointer({.type = PointerEvent::Type::up, .pointer = pointer, .position = position});
}

void WidgetTester::tap(const Finder& finder, int buttons) { tapAt(getCenter(finder), buttons); }

void WidgetTester::longPress(const Finder& finder, Duration hold) {
  const Offset position = getCenter(finder);
  const int pointer = nextPointer_++;
  sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .position = position, .buttons = kPrimaryButton});
  fakeLoop().elapse(hold);
  sendPointer({.type = PointerEvent::Type::up, .pointer = pointer, .position = position});
}

void WidgetTester::dragFrom(Offset start, Offset by, int steps) {
  const int pointer = nextPointer_++;
  sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .position = start, .buttons = kPrimaryButton});
  Offset position = start;
  const Offset step = by / double(std::max(1, steps));
  for (int i = 0; i < steps; ++i) {
    position = position + step;
    sendPointer({.type = PointerEvent::Type::move, .pointer = pointer, .position = position, .delta = step,
                 .buttons = kPrimaryButton});
    fakeLoop().elapse(Duration(16000));
  }
  sendPointer({.type = PointerEvent::Type::up, .pointer = pointer, .position = position});
}

void WidgetTester::drag(const Finder& finder, Offset by, int steps) { dragFrom(getCenter(finder), by, steps); }

void WidgetTester::hover(Offset position) { sendPointer({.type = PointerEvent::Type::hover, .position = position}); }

void WidgetTester::scroll(const Finder& finder, Offset delta) {
  sendPointer({.type = PointerEvent::Type::scroll, .position = getCenter(finder), .scrollDelta = delta});
}

std::vector<std::uint8_t> WidgetTester::renderPng() const {
  auto& view = binding_->renderView();
  view.compositeFrame();
  auto image = view.compositor().snapshot();
  return image ? image->encodePng() : std::vector<std::uint8_t>{};
}

bool WidgetTester::matchesGolden(const std::string& goldenDir, const std::string& name) const {
  const char* root = std::getenv("HF_SOURCE_DIR");
  const std::string path = std::string(root ? root : ".") + "/" + goldenDir + "/" + name;
  const auto png = renderPng();
  if (std::getenv("HF_UPDATE_GOLDENS")) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return expected == png;
}

void WidgetTester::flingFrom(Offset start, Offset by, double speed, int steps) {
  const int pointer = nextPointer_++;
  steps = std::max(1, steps);
  const Offset step = by / double(steps);
  const double stepSeconds = step.distance() / std::max(speed, 1e-6);
  const Duration stepTime = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(stepSeconds));
  sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .kind = PointerDeviceKind::touch, .position = start,
               .buttons = kPrimaryButton});
  Offset position = start;
  for (int i = 0; i < steps; ++i) {
    fakeLoop().elapse(stepTime);
    position = position + step;
    sendPointer({.type = PointerEvent::Type::move, .pointer = pointer, .kind = PointerDeviceKind::touch,
                 .position = position, .delta = step, .buttons = kPrimaryButton});
  }
  sendPointer({.type = PointerEvent::Type::up, .pointer = pointer, .kind = PointerDeviceKind::touch, .position = position});
}

void WidgetTester::fling(const Finder& finder, Offset by, double speed, int steps) {
  flingFrom(getCenter(finder), by, speed, steps);
}

void WidgetTester::scrollAt(Offset position, Offset delta) {
  sendPointer({.type = PointerEvent::Type::scroll, .position = position, .scrollDelta = delta});
}

std::string WidgetTester::mouseCursor() const { return GestureBinding::instance().mouseTracker().currentCursor(); }

bool WidgetTester::sendKeyEvent(const KeyEvent& event) {
  KeyEvent e = event;
  e.timeStamp = std::chrono::duration_cast<Duration>(fakeLoop().now().time_since_epoch());
  const bool handled = FocusManager::instance().handleKeyEvent(e);
  fakeLoop().flushMicrotasks();
  return handled;
}

bool WidgetTester::sendKeyDownEvent(std::uint64_t logical, std::uint32_t modifiers) {
  return sendKeyEvent({.type = KeyEvent::Type::down, .physical = logical, .logical = logical, .modifiers = modifiers});
}

bool WidgetTester::sendKeyUpEvent(std::uint64_t logical, std::uint32_t modifiers) {
  return sendKeyEvent({.type = KeyEvent::Type::up, .physical = logical, .logical = logical, .modifiers = modifiers});
}

bool WidgetTester::pressKey(std::uint64_t logical, std::uint32_t modifiers) {
  const bool handled = sendKeyDownEvent(logical, modifiers);
  sendKeyUpEvent(logical, modifiers);
  return handled;
}

// ---- Text input ----------------------------------------------------------------------------

void WidgetTester::showKeyboard(const Finder& finder) {
  tap(finder);
  pump();
}

void WidgetTester::enterText(const Finder& finder, const std::string& text) {
  showKeyboard(finder);
  const int end = int(utf16Length(text));
  updateEditingState({.text = text, .selectionBase = end, .selectionExtent = end});
}

void WidgetTester::updateEditingState(const TextEditingState& state) {
  TextInputClient* client = TextInput::currentClient();
  if (!client) {
    ADD_FAILURE() << "no text field holds the text input connection";
    return;
  }
  client->updateEditingState(state);
  fakeLoop().flushMicrotasks();
}

FakeTextInputPlatform::FakeTextInputPlatform(FakePlatformMessenger& messenger)
    : messenger_(messenger), configuration_(std::make_shared<Json>()) {
  messenger_.setMockMethodCallHandler(channels::kTextInput, [this](const std::string& method, const Json& args) {
    log_.push_back(method);
    if (method == "TextInput.setClient") {
      if (args.is_array() && args.size() > 1 && args[0].is_number_integer()) {
        clientId_ = args[0].get<int>();
        *configuration_ = args[1];
      }
    } else if (method == "TextInput.clearClient") {
      clientId_.reset();
      visible_ = false;
    } else if (method == "TextInput.setEditingState") {
      state_ = TextEditingState::fromJson(args);
    } else if (method == "TextInput.show") {
      visible_ = true;
    } else if (method == "TextInput.hide") {
      visible_ = false;
    } else if (method == "TextInput.setCaretRect") {
      caretRect_ = TextInputCaretRect{args.value("x", 0.0), args.value("y", 0.0), args.value("width", 0.0),
                                      args.value("height", 0.0)};
    }
    return Json();
  });
}

void FakeTextInputPlatform::send(const std::string& method, Json args) {
  messenger_.sendFromPlatform(channels::kTextInput, method, args).ignore();
  fakeLoop().flushMicrotasks();
}

void FakeTextInputPlatform::updateEditingState(const TextEditingState& state) {
  state_ = state;
  send("TextInputClient.updateEditingState", Json::array({clientId(), state.toJson()}));
}

void FakeTextInputPlatform::setComposingText(const std::string& text, int cursor) {
  updateEditingState(updateComposingText(state_, text, cursor));
}

void FakeTextInputPlatform::commitText(const std::string& text) {
  updateEditingState(commitComposingText(state_, text));
}

void FakeTextInputPlatform::endComposing() {
  const TextEditingState next = ui::endComposing(state_);
  if (next != state_) updateEditingState(next);
}

void FakeTextInputPlatform::performAction(const std::string& action) {
  send("TextInputClient.performAction", Json::array({clientId(), action}));
}

void FakeTextInputPlatform::closeConnection() {
  const int id = clientId();
  clientId_.reset();
  send("TextInputClient.onConnectionClosed", Json::array({id}));
}

}  // namespace ui
