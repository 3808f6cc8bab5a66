#include "toolkit/embedding/embedder_host.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/editing/editable_text.h"
#include "toolkit/embedding/embedder_text_input.h"
#include "toolkit/services/platform_channel.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

// An embedder that records what the app asks of it and lets the test play the platform side.
struct FakeEmbedder {
  HfEmbedderApi api{};
  HfAppCallbacks callbacks{};
  bool hasCallbacks = false;
  int framesScheduled = 0;
  struct Frame {
    int width, height, stride;
    std::vector<HfRect> damage;  // empty: the whole frame
    std::uint32_t centre;        // ARGB of the centre pixel
  };
  std::vector<Frame> frames;
  struct Sent {
    std::string channel, message;
    HfReplyCallback reply;
    void* userData;
  };
  std::vector<Sent> sent;
  struct Handler {
    HfMessageHandler handler;
    void* userData;
  };
  std::map<std::string, Handler> handlers;
  std::vector<std::optional<std::string>> responses;  // nullopt: "not implemented"
  std::vector<std::string> cursors;
  std::vector<HfTextInputState> textInput;

  static FakeEmbedder& of(HfEmbedder* e) { return *reinterpret_cast<FakeEmbedder*>(e); }

  FakeEmbedder() {
    api.structSize = sizeof api;
    api.abiVersion = HF_EMBEDDER_ABI_VERSION;
    api.embedder = reinterpret_cast<HfEmbedder*>(this);
    api.setCallbacks = [](HfEmbedder* e, const HfAppCallbacks* c) {
      of(e).hasCallbacks = c != nullptr;
      of(e).callbacks = c ? *c : HfAppCallbacks{};
    };
    api.scheduleFrame = [](HfEmbedder* e) { ++of(e).framesScheduled; };
    api.presentFrame = [](HfEmbedder* e, const uint8_t* pixels, int32_t w, int32_t h, int32_t stride,
                          const HfRect* damage, size_t count) {
      std::uint32_t centre;
      std::memcpy(&centre, pixels + (h / 2) * stride + (w / 2) * 4, 4);
      of(e).frames.push_back({w, h, stride, std::vector<HfRect>(damage, damage + count), centre});
      return true;
    };
    api.sendPlatformMessage = [](HfEmbedder* e, const char* channel, const uint8_t* data, size_t size,
                                 HfReplyCallback reply, void* userData) {
      of(e).sent.push_back({channel, std::string(reinterpret_cast<const char*>(data), size), reply, userData});
    };
    api.setMessageHandler = [](HfEmbedder* e, const char* channel, HfMessageHandler handler, void* userData) {
      if (handler) {
        of(e).handlers[channel] = {handler, userData};
      } else {
        of(e).handlers.erase(channel);
      }
    };
    api.sendResponse = [](HfEmbedder* e, HfResponseHandle*, const uint8_t* data, size_t size) {
      of(e).responses.push_back(size ? std::optional<std::string>(std::string(reinterpret_cast<const char*>(data), size))
                                     : std::nullopt);
    };
    api.setCursor = [](HfEmbedder* e, const char* name) {
      of(e).cursors.push_back(name);
      return true;
    };
    api.setTextInputState = [](HfEmbedder* e, const HfTextInputState* state) { of(e).textInput.push_back(*state); };
  }

  // The platform side sends `message` on `channel` the way the embedder delivers it.
  void deliver(const std::string& channel, const std::string& message) {
    auto* handle = reinterpret_cast<HfResponseHandle*>(this);
    const auto* data = reinterpret_cast<const uint8_t*>(message.data());
    if (auto found = handlers.find(channel); found != handlers.end()) {
      return found->second.handler(channel.c_str(), data, message.size(), handle, found->second.userData);
    }
    ASSERT_TRUE(callbacks.onPlatformMessage);
    callbacks.onPlatformMessage(channel.c_str(), data, message.size(), handle, callbacks.userData);
  }

  void metrics(int w, int h, double scale) { callbacks.onMetrics(callbacks.userData, w, h, scale); }
  void beginFrame() {
    callbacks.onBeginFrame(callbacks.userData, 1000);
  }
  void pointer(HfPointerPhase phase, double x, double y, int button = 0, unsigned buttons = 0) {
    HfPointerEvent e{};
    e.structSize = sizeof e;
    e.phase = phase;
    e.deviceKind = HF_POINTER_DEVICE_MOUSE;
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = buttons;
    callbacks.onPointer(callbacks.userData, &e);
  }
};

FakeEventLoop& loop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

class EmbedderHostTest : public ::testing::Test {
 protected:
  EmbedderHostTest() : host(&embedder.api, binding) { host.attach(); }

  // Shows `child` and runs frames until the embedder's frame requests are answered.
  void show(WidgetRef child) {
    binding.attachRootWidget(make<Directionality>({.textDirection = TextDirection::ltr, .child = std::move(child)}));
    frame();
  }
  void frame() {
    loop().flushMicrotasks();
    embedder.beginFrame();
    loop().flushMicrotasks();
  }

  FakeEmbedder embedder;
  WidgetsBinding binding;
  EmbedderHost host;
};

TEST_F(EmbedderHostTest, AttachRegistersCallbacksHostAndMessenger) {
  EXPECT_TRUE(embedder.hasCallbacks);
  EXPECT_EQ(embedder.callbacks.userData, &host);
  EXPECT_EQ(&platformMessenger(), &host);
  binding.scheduleFrame();
  EXPECT_EQ(embedder.framesScheduled, 1);
}

TEST_F(EmbedderHostTest, MetricsSizeTheViewInDevicePixelsAndFramesCarryDamage) {
  embedder.metrics(400, 300, 2.0);
  EXPECT_EQ(binding.metrics().physicalSize, (Size{400, 300}));
  EXPECT_EQ(binding.metrics().devicePixelRatio, 2.0);
  EXPECT_EQ(host.scale(), 2.0);
  EXPECT_GE(embedder.framesScheduled, 1);

  // Left half blue, right half a box whose colour the test changes.
  auto tree = [](Color right) {
    return make<Row>({.crossAxisAlignment = CrossAxisAlignment::stretch,
                      .children = {make<Expanded>({.child = make<Container>({.color = Color(0xFF2040E0)})}),
                                   make<Expanded>({.child = make<Container>({.color = right})})}});
  };
  show(tree(Color(0xFF20C040)));
  ASSERT_EQ(embedder.frames.size(), 1u);
  const FakeEmbedder::Frame& first = embedder.frames[0];
  EXPECT_EQ(first.width, 400);
  EXPECT_EQ(first.height, 300);
  EXPECT_GE(first.stride, 400 * 4);
  EXPECT_EQ(first.centre, 0xFF20C040u);

  show(tree(Color(0xFFE02020)));
  ASSERT_EQ(embedder.frames.size(), 2u);
  const FakeEmbedder::Frame& second = embedder.frames[1];
  EXPECT_EQ(second.centre, 0xFFE02020u);
  // The compositor's damage goes over as it is.
  const std::vector<DeviceRect>& damage = binding.lastFrameStats().composite.damage;
  ASSERT_FALSE(damage.empty());
  ASSERT_EQ(second.damage.size(), damage.size());
  for (size_t i = 0; i < damage.size(); ++i) {
    EXPECT_EQ((DeviceRect{second.damage[i].x, second.damage[i].y, second.damage[i].width, second.damage[i].height}),
              damage[i]);
  }
}

TEST_F(EmbedderHostTest, PointerEventsArriveInLogicalPixelsWithOneContactPerPress) {
  embedder.metrics(400, 300, 2.0);
  std::vector<PointerEvent> seen;
  auto record = [&](const PointerEvent& e) { seen.push_back(e); };
  show(make<Listener>({.onPointerDown = record,
                       .onPointerMove = record,
                       .onPointerUp = record,
                       .onPointerHover = record,
                       .onPointerScroll = record,
                       .behavior = HitTestBehavior::opaque,
                       .child = make<SizedBox>({})}));

  embedder.pointer(HF_POINTER_MOVE, 20, 40);                                   // hover
  embedder.pointer(HF_POINTER_DOWN, 20, 40, HF_BUTTON_PRIMARY, HF_BUTTON_PRIMARY);
  embedder.pointer(HF_POINTER_DOWN, 30, 40, HF_BUTTON_SECONDARY, HF_BUTTON_PRIMARY | HF_BUTTON_SECONDARY);
  embedder.pointer(HF_POINTER_UP, 30, 40, HF_BUTTON_PRIMARY, HF_BUTTON_SECONDARY);
  embedder.pointer(HF_POINTER_UP, 30, 40, HF_BUTTON_SECONDARY, 0);
  embedder.pointer(HF_POINTER_UP, 30, 40, HF_BUTTON_PRIMARY, 0);                // no press: dropped
  embedder.pointer(HF_POINTER_DOWN, 100, 100, HF_BUTTON_PRIMARY, HF_BUTTON_PRIMARY);
  embedder.pointer(HF_POINTER_UP, 100, 100, HF_BUTTON_PRIMARY, 0);
  HfPointerEvent scroll{};
  scroll.structSize = sizeof scroll;
  scroll.phase = HF_POINTER_SCROLL;
  scroll.x = 50;
  scroll.y = 50;
  scroll.scrollKind = HF_SCROLL_DISCRETE;
  scroll.scrollDeltaY = 1;
  embedder.callbacks.onPointer(embedder.callbacks.userData, &scroll);

  using T = PointerEvent::Type;
  struct Expected {
    T type;
    Offset position;
    int buttons;
    int pointer;
  };
  const Expected expected[] = {
      {T::hover, {10, 20}, 0, 0},
      {T::down, {10, 20}, HF_BUTTON_PRIMARY, 1},
      {T::move, {15, 20}, HF_BUTTON_PRIMARY | HF_BUTTON_SECONDARY, 1},
      {T::move, {15, 20}, HF_BUTTON_SECONDARY, 1},
      {T::up, {15, 20}, 0, 1},
      {T::down, {50, 50}, HF_BUTTON_PRIMARY, 2},
      {T::up, {50, 50}, 0, 2},
      {T::scroll, {25, 25}, 0, 2},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].type, expected[i].type);
    EXPECT_EQ(seen[i].position, expected[i].position);
    EXPECT_EQ(seen[i].buttons, expected[i].buttons);
    EXPECT_EQ(seen[i].pointer, expected[i].pointer);
  }
  EXPECT_EQ(seen[2].delta, (Offset{5, 0}));
  EXPECT_EQ(seen.back().scrollDelta, (Offset{0, EmbedderHost::kScrollStepPixels}));
}

TEST_F(EmbedderHostTest, TouchpadGesturesArriveAsPanZoomEventsOfTheirOwnPointer) {
  embedder.metrics(400, 300, 2.0);
  std::vector<PointerEvent> seen;
  auto record = [&](const PointerEvent& e) { seen.push_back(e); };
  show(make<Listener>({.onPointerDown = record,
                       .onPointerMove = record,
                       .onPointerUp = record,
                       .onPointerPanZoomStart = record,
                       .onPointerPanZoomUpdate = record,
                       .onPointerPanZoomEnd = record,
                       .behavior = HitTestBehavior::opaque,
                       .child = make<SizedBox>({})}));
  auto panZoom = [&](HfPointerPhase phase, double panX, double panY, double scale, double rotation,
                     size_t structSize = sizeof(HfPointerEvent)) {
    HfPointerEvent e{};
    e.structSize = structSize;
    e.phase = phase;
    e.deviceKind = HF_POINTER_DEVICE_TOUCHPAD;
    e.x = 60;
    e.y = 60;
    e.panX = panX;
    e.panY = panY;
    e.scale = scale;
    e.rotation = rotation;
    embedder.callbacks.onPointer(embedder.callbacks.userData, &e);
  };

  embedder.pointer(HF_POINTER_DOWN, 20, 40, HF_BUTTON_PRIMARY, HF_BUTTON_PRIMARY);
  panZoom(HF_POINTER_PAN_ZOOM_UPDATE, 10, 0, 2, 0);  // its start never came: dropped
  panZoom(HF_POINTER_PAN_ZOOM_START, 0, 0, 1, 0);
  panZoom(HF_POINTER_PAN_ZOOM_UPDATE, 20, -10, 1.5, 0.25);
  embedder.pointer(HF_POINTER_MOVE, 30, 40, 0, HF_BUTTON_PRIMARY);
  panZoom(HF_POINTER_PAN_ZOOM_UPDATE, NAN, 0, 0, 0.5);  // no number, no scale: the last ones hold
  panZoom(HF_POINTER_PAN_ZOOM_END, 0, 0, 0, 0);
  panZoom(HF_POINTER_PAN_ZOOM_END, 0, 0, 0, 0);  // no gesture open: dropped
  embedder.pointer(HF_POINTER_UP, 30, 40, HF_BUTTON_PRIMARY, 0);
  // An embedder of the first version knows nothing of the pan fields: they are not read.
  panZoom(HF_POINTER_PAN_ZOOM_START, 0, 0, 1, 0, offsetof(HfPointerEvent, panX));
  panZoom(HF_POINTER_PAN_ZOOM_UPDATE, 50, 50, 3, 1, offsetof(HfPointerEvent, panX));
  panZoom(HF_POINTER_PAN_ZOOM_START, 0, 0, 1, 0);  // the open gesture is ended first

  using T = PointerEvent::Type;
  struct Expected {
    T type;
    int pointer;
    Offset pan;
    Offset panDelta;
    double scale;
    double rotation;
  };
  const Expected expected[] = {
      {T::down, 1, {}, {}, 1, 0},
      {T::panZoomStart, 2, {}, {}, 1, 0},
      {T::panZoomUpdate, 2, {10, -5}, {10, -5}, 1.5, 0.25},
      {T::move, 1, {}, {}, 1, 0},
      {T::panZoomUpdate, 2, {10, -5}, {}, 1.5, 0.5},
      {T::panZoomEnd, 2, {10, -5}, {}, 1.5, 0.5},
      {T::up, 1, {}, {}, 1, 0},
      {T::panZoomStart, 3, {}, {}, 1, 0},
      {T::panZoomUpdate, 3, {}, {}, 1, 0},
      {T::panZoomEnd, 3, {}, {}, 1, 0},
      {T::panZoomStart, 4, {}, {}, 1, 0},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].type, expected[i].type);
    EXPECT_EQ(seen[i].pointer, expected[i].pointer);
    EXPECT_EQ(seen[i].pan, expected[i].pan);
    EXPECT_EQ(seen[i].panDelta, expected[i].panDelta);
    EXPECT_EQ(seen[i].scale, expected[i].scale);
    EXPECT_EQ(seen[i].rotation, expected[i].rotation);
    if (seen[i].isPanZoom()) {
      EXPECT_EQ(seen[i].kind, PointerDeviceKind::trackpad);
      EXPECT_EQ(seen[i].position, (Offset{30, 30})) << "logical pixels";
    }
  }
}

TEST_F(EmbedderHostTest, MethodCallsTravelThroughTheEmbedderAndGetTheirReply) {
  MethodChannel channel("hoopforge/window_manager");
  Future<Json> ok = channel.invokeMethod("getBounds", Json{{"id", 1}});
  Future<Json> missing = channel.invokeMethod("nothing");
  missing.ignore();
  ASSERT_EQ(embedder.sent.size(), 2u);
  EXPECT_EQ(embedder.sent[0].channel, "hoopforge/window_manager");
  EXPECT_EQ(Json::parse(embedder.sent[0].message), (Json{{"method", "getBounds"}, {"args", {{"id", 1}}}}));

  const std::string reply = R"({"ok":{"width":1280}})";
  embedder.sent[0].reply(reinterpret_cast<const uint8_t*>(reply.data()), reply.size(), embedder.sent[0].userData);
  embedder.sent[1].reply(nullptr, 0, embedder.sent[1].userData);
  loop().flushMicrotasks();
  EXPECT_EQ(ok.peek(), (Json{{"width", 1280}}));
  EXPECT_THROW(missing.peek(), MissingPluginException);
}

TEST_F(EmbedderHostTest, PlatformMessagesAreAnsweredExactlyOnce) {
  std::vector<std::string> received;
  PlatformMessenger::Reply kept;
  host.setMessageHandler("hf/test", [&](std::string message, PlatformMessenger::Reply reply) {
    received.push_back(message);
    if (message == "answer") reply("yes");
    if (message == "later") kept = std::move(reply);
    // "drop": the reply is dropped unanswered
  });
  ASSERT_TRUE(embedder.handlers.count("hf/test"));

  embedder.deliver("hf/test", "answer");
  embedder.deliver("hf/test", "drop");
  embedder.deliver("hf/test", "later");
  embedder.deliver("hf/elsewhere", "anyone?");  // no handler: the callbacks' fallback
  EXPECT_EQ(received, (std::vector<std::string>{"answer", "drop", "later"}));
  ASSERT_EQ(embedder.responses.size(), 3u);
  EXPECT_EQ(embedder.responses[0], "yes");
  EXPECT_EQ(embedder.responses[1], std::nullopt);
  EXPECT_EQ(embedder.responses[2], std::nullopt);

  kept("done");
  kept("twice");  // a second answer is ignored
  ASSERT_EQ(embedder.responses.size(), 4u);
  EXPECT_EQ(embedder.responses[3], "done");

  host.setMessageHandler("hf/test", nullptr);
  EXPECT_FALSE(embedder.handlers.count("hf/test"));
}

TEST_F(EmbedderHostTest, KeysTextFocusCursorAndTextInputStateAreTranslated) {
  std::vector<RawKeyEvent> keys;
  std::vector<TextInputEvent> texts;
  host.setKeyHandler([&](const RawKeyEvent& e) { keys.push_back(e); });
  host.setTextInputHandler([&](const TextInputEvent& e) { texts.push_back(e); });

  HfKeyEvent key{};
  key.structSize = sizeof key;
  key.type = HF_KEY_REPEAT;
  key.timeMicros = 5000;
  key.physical = HF_PHYSICAL_USB_PAGE | 0x04;
  key.logical = 'a';
  key.character = "A";
  key.modifiers = HF_MODIFIER_SHIFT;
  embedder.callbacks.onKey(embedder.callbacks.userData, &key);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].type, RawKeyEvent::Type::repeat);
  EXPECT_EQ(keys[0].timeStamp, Duration(5000));
  EXPECT_EQ(keys[0].physical, 0x00070004u);
  EXPECT_EQ(keys[0].logical, static_cast<std::uint64_t>('a'));
  EXPECT_EQ(keys[0].character, "A");
  EXPECT_EQ(keys[0].modifiers, static_cast<std::uint32_t>(HF_MODIFIER_SHIFT));

  HfTextInputEvent text{};
  text.structSize = sizeof text;
  text.type = HF_TEXT_INPUT_PREEDIT_UPDATE;
  text.text = "ni";
  text.cursorBytes = 2;
  embedder.callbacks.onTextInput(embedder.callbacks.userData, &text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].type, TextInputEvent::Type::preeditUpdate);
  EXPECT_EQ(texts[0].text, "ni");
  EXPECT_EQ(texts[0].cursorBytes, 2);

  int focusChanges = 0;
  auto listener = [&] { ++focusChanges; };
  Subscription subscription = host.focusNotifier().addListener(listener);
  embedder.callbacks.onFocus(embedder.callbacks.userData, true);
  embedder.callbacks.onFocus(embedder.callbacks.userData, true);
  EXPECT_TRUE(host.focused());
  EXPECT_EQ(focusChanges, 1);

  host.setCursor("pointer");
  EXPECT_EQ(embedder.cursors, (std::vector<std::string>{"pointer"}));
  host.setTextInputState(true, DeviceRect{4, 5, 2, 18});
  ASSERT_EQ(embedder.textInput.size(), 1u);
  EXPECT_TRUE(embedder.textInput[0].active);
  EXPECT_EQ(embedder.textInput[0].cursorRect.height, 18);
}

TEST_F(EmbedderHostTest, TextInputRunsFromTheInputMethodToTheFocusedFieldAndBack) {
  TextEditingController controller("ab");
  FocusNode focus("field");
  embedder.metrics(800, 600, 2.0);
  show(make<Align>({.alignment = Alignment::topLeft(),
                    .child = make<SizedBox>({.width = 200.0,
                                             .child = make<EditableText>({.controller = &controller,
                                                                          .focusNode = &focus})})}));
  EXPECT_TRUE(embedder.textInput.empty());
  focus.requestFocus();
  frame();
  frame();
  ASSERT_FALSE(embedder.textInput.empty());
  EXPECT_TRUE(embedder.textInput.back().active);
  EXPECT_GT(embedder.textInput.back().cursorRect.height, 20);  // device pixels: twice the line
  EXPECT_EQ(host.textInput().editingState().text, "ab");

  const auto ime = [&](HfTextInputEventType type, const char* text, int cursorBytes = 0) {
    HfTextInputEvent event{};
    event.structSize = sizeof event;
    event.type = type;
    event.text = text;
    event.cursorBytes = cursorBytes;
    embedder.callbacks.onTextInput(embedder.callbacks.userData, &event);
    loop().flushMicrotasks();
  };
  ime(HF_TEXT_INPUT_PREEDIT_START, "");
  ime(HF_TEXT_INPUT_PREEDIT_UPDATE, "\u00e9t\u00e9", 3);  // caret after "\u00e9t": 3 bytes, 2 units
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "ab\u00e9t\u00e9", .selection = TextSelection::collapsed(4),
                                                  .composing = {2, 5}}));
  ime(HF_TEXT_INPUT_PREEDIT_UPDATE, "", 0);
  ime(HF_TEXT_INPUT_PREEDIT_END, "");
  ime(HF_TEXT_INPUT_COMMIT, "\u00e9t\u00e9");
  EXPECT_EQ(controller.value(), (TextEditingValue{.text = "ab\u00e9t\u00e9", .selection = TextSelection::collapsed(5)}));

  // Keys the input method did not take reach the field; those it took do not.
  HfKeyEvent key{};
  key.structSize = sizeof key;
  key.type = HF_KEY_DOWN;
  key.physical = HF_PHYSICAL_USB_PAGE | 0x2a;
  key.logical = HF_LOGICAL_PLANE_NAMED | HF_LOGICAL_BACKSPACE;
  key.handledByInputMethod = true;
  embedder.callbacks.onKey(embedder.callbacks.userData, &key);
  EXPECT_EQ(controller.text(), "ab\u00e9t\u00e9");
  key.handledByInputMethod = false;
  embedder.callbacks.onKey(embedder.callbacks.userData, &key);
  EXPECT_EQ(controller.text(), "ab\u00e9t");
  EXPECT_EQ(host.textInput().editingState().text, "ab\u00e9t");  // the app told the platform side

  focus.unfocus();
  frame();
  EXPECT_FALSE(embedder.textInput.back().active);
  EXPECT_FALSE(host.textInput().clientId());
  ime(HF_TEXT_INPUT_COMMIT, "late");  // no client: dropped
  EXPECT_EQ(controller.text(), "ab\u00e9t");
  show(make<SizedBox>({}));  // the field leaves before its controller and node
}

TEST(EmbedderHost, DestroyingItDetachesFromEmbedderBindingAndMessenger) {
  FakeEmbedder embedder;
  WidgetsBinding binding;
  {
    EmbedderHost host(&embedder.api, binding);
    host.attach();
    host.setMessageHandler("hf/test", [](std::string, PlatformMessenger::Reply) {});
  }
  const int scheduled = embedder.framesScheduled;
  EXPECT_FALSE(embedder.hasCallbacks);
  EXPECT_TRUE(embedder.handlers.empty());
  EXPECT_EQ(setPlatformMessenger(nullptr), nullptr);
  binding.scheduleFrame();
  EXPECT_EQ(embedder.framesScheduled, scheduled);
}

}  // namespace
}  // namespace ui
