#include "toolkit/embedding/embedder_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/embedding/embedder_text_input.h"
#include "toolkit/foundation/check.h"
#include "toolkit/services/system_channels.h"
#include "toolkit/widgets/focus_manager.h"

namespace ui {
namespace {

// Runs `body` for a callback from the embedder: nothing may unwind into C.
template <class F>
void guarded(F&& body) noexcept {
  try {
    body();
  } catch (...) {
    reportUncaughtError(std::current_exception());
  }
}

EmbedderHost& hostOf(void* self) { return *static_cast<EmbedderHost*>(self); }

// A message from the platform side waiting for its one answer. Dropped unanswered, it answers
// "not implemented", so the platform side is never left waiting.
class PendingResponse {
 public:
  PendingResponse(const HfEmbedderApi* api, HfResponseHandle* handle) : api_(api), handle_(handle) {}
  PendingResponse(const PendingResponse&) = delete;
  PendingResponse& operator=(const PendingResponse&) = delete;
  ~PendingResponse() { respond(std::nullopt); }

  void respond(const std::optional<std::string>& reply) noexcept {
    HfResponseHandle* handle = std::exchange(handle_, nullptr);
    if (!handle) return;
    const auto* data = reply ? reinterpret_cast<const std::uint8_t*>(reply->data()) : nullptr;
    api_->sendResponse(api_->embedder, handle, data, reply ? reply->size() : 0);
  }

 private:
  const HfEmbedderApi* api_;
  HfResponseHandle* handle_;
};

void deliverReply(const std::uint8_t* data, std::size_t size, void* userData) {
  std::unique_ptr<PlatformMessenger::Reply> reply(static_cast<PlatformMessenger::Reply*>(userData));
  guarded([&] {
    if (!*reply) return;
    if (size == 0) return (*reply)(std::nullopt);
    (*reply)(std::string(reinterpret_cast<const char*>(data), size));
  });
}

PointerDeviceKind deviceKindOf(HfPointerDeviceKind kind) {
  switch (kind) {
    case HF_POINTER_DEVICE_TOUCHPAD: return PointerDeviceKind::trackpad;
    case HF_POINTER_DEVICE_STYLUS: return PointerDeviceKind::stylus;
    case HF_POINTER_DEVICE_MOUSE: break;
  }
  return PointerDeviceKind::mouse;
}

// HF_BUTTON_* bits are the toolkit's button bits (primary 1, secondary 2, middle 4, ...).
static_assert(HF_BUTTON_PRIMARY == kPrimaryButton && HF_BUTTON_SECONDARY == kSecondaryButton &&
              HF_BUTTON_MIDDLE == kMiddleButton);

}  // namespace

// The desktop has one pointer: a press of the first button starts a contact (a new pointer
// id); further buttons pressed or released during it are moves; releasing the last ends it.
// A touchpad gesture is a contact of its own, with its own id, beside the pointer's.
struct EmbedderHost::PointerState {
  int lastId = 0;   // the last pointer id given out
  int pointer = 0;  // the pointer's current (or last) contact
  int buttons = 0;
  std::optional<Offset> last;
  // The touchpad gesture in progress (id 0: none) and its last values.
  int panZoom = 0;
  Offset pan;
  double scale = 1;
  double rotation = 0;
};

EmbedderHost::EmbedderHost(const HfEmbedderApi* api, WidgetsBinding& binding)
    : api_(api), binding_(binding), pointer_(std::make_unique<PointerState>()) {
  HF_DCHECK(api_ != nullptr);
  textInput_ = std::make_unique<EmbedderTextInput>(
      [this](bool active, const DeviceRect& caret) { setTextInputState(active, caret); },
      [this](const std::string& method, Json args) {
        deliverToApp(channels::kTextInput, JsonMethodCodec::encodeMethodCall(method, args));
      });
}

EmbedderHost::~EmbedderHost() {
  if (!attached_) return;
  api_->setCallbacks(api_->embedder, nullptr);
  for (const auto& [channel, handler] : handlers_) {
    api_->setMessageHandler(api_->embedder, channel.c_str(), nullptr, nullptr);
  }
  binding_.setHost(nullptr);
  PlatformMessenger* installed = setPlatformMessenger(nullptr);
  if (installed != this) setPlatformMessenger(installed);  // not ours: leave it in place
}

void EmbedderHost::attach() {
  HF_DCHECK(!attached_);
  attached_ = true;
  HfAppCallbacks callbacks{};
  callbacks.structSize = sizeof callbacks;
  callbacks.userData = this;
  callbacks.onBeginFrame = &EmbedderHost::onBeginFrame;
  callbacks.onPointer = &EmbedderHost::onPointer;
  callbacks.onKey = &EmbedderHost::onKey;
  callbacks.onTextInput = &EmbedderHost::onTextInput;
  callbacks.onMetrics = &EmbedderHost::onMetrics;
  callbacks.onFocus = &EmbedderHost::onFocus;
  callbacks.onPlatformMessage = &EmbedderHost::onPlatformMessage;
  api_->setCallbacks(api_->embedder, &callbacks);
  setPlatformMessenger(this);
  binding_.setHost(this);
}

// ---- Frames -------------------------------------------------------------------------------

void EmbedderHost::scheduleFrame() { api_->scheduleFrame(api_->embedder); }

void EmbedderHost::presentFrame(const std::uint8_t* pixels, int width, int height, int stride,
                                const std::vector<DeviceRect>& damage) {
  std::vector<HfRect> rects;
  rects.reserve(damage.size());
  for (const DeviceRect& r : damage) rects.push_back(HfRect{r.x, r.y, r.width, r.height});
  api_->presentFrame(api_->embedder, pixels, width, height, stride,
                     rects.empty() ? nullptr : rects.data(), rects.size());
}

void EmbedderHost::setCursor(const std::string& name) { api_->setCursor(api_->embedder, name.c_str()); }

void EmbedderHost::onBeginFrame(void* self, int64_t frameTimeMicros) {
  guarded([&] {
    WidgetsBinding& binding = hostOf(self).binding_;
    binding.handleBeginFrame(Duration(frameTimeMicros));
    binding.handleDrawFrame();
  });
}

void EmbedderHost::onMetrics(void* self, int32_t widthPx, int32_t heightPx, double scale) {
  guarded([&] {
    EmbedderHost& host = hostOf(self);
    host.scale_ = scale > 0 ? scale : 1.0;
    host.textInput_->setScale(host.scale_);
    WindowMetrics metrics = host.binding_.metrics();
    metrics.physicalSize = Size{static_cast<double>(widthPx), static_cast<double>(heightPx)};
    metrics.devicePixelRatio = host.scale_;
    host.binding_.handleMetrics(metrics);
  });
}

// ---- Pointer ------------------------------------------------------------------------------

void EmbedderHost::onPointer(void* self, const HfPointerEvent* event) {
  if (!event) return;
  // An embedder of an older version hands a shorter struct: read only what it holds.
  HfPointerEvent copy{};
  std::memcpy(&copy, event, std::min(sizeof copy, event->structSize));
  guarded([&] { hostOf(self).handlePointer(copy); });
}

void EmbedderHost::handlePanZoom(const HfPointerEvent& raw) {
  PointerState& state = *pointer_;
  PointerEvent event;
  event.kind = PointerDeviceKind::trackpad;
  event.timeStamp = Duration(raw.timeMicros);
  event.position = Offset{raw.x / scale_, raw.y / scale_};
  event.modifiers = raw.modifiers;
  switch (raw.phase) {
    case HF_POINTER_PAN_ZOOM_START:
      if (state.panZoom != 0) {
        // A start without the previous gesture's end: end that one first.
        HfPointerEvent end = raw;
        end.phase = HF_POINTER_PAN_ZOOM_END;
        handlePanZoom(end);
      }
      state.panZoom = ++state.lastId;
      state.pan = Offset{};
      state.scale = 1;
      state.rotation = 0;
      event.type = PointerEvent::Type::panZoomStart;
      break;
    case HF_POINTER_PAN_ZOOM_UPDATE: {
      if (state.panZoom == 0) return;  // an update whose start never reached the app
      event.type = PointerEvent::Type::panZoomUpdate;
      // Values that are not numbers (or a scale that is not positive) keep the last ones, so a
      // faulty report never reaches a scroll offset or a zoom.
      const Offset pan{raw.panX / scale_, raw.panY / scale_};
      if (std::isfinite(pan.dx) && std::isfinite(pan.dy)) {
        event.panDelta = pan - state.pan;
        state.pan = pan;
      }
      if (std::isfinite(raw.scale) && raw.scale > 0) state.scale = raw.scale;
      if (std::isfinite(raw.rotation)) state.rotation = raw.rotation;
      break;
    }
    case HF_POINTER_PAN_ZOOM_END:
      if (state.panZoom == 0) return;
      event.type = PointerEvent::Type::panZoomEnd;
      break;
    default:
      return;
  }
  event.pointer = state.panZoom;
  event.pan = state.pan;
  event.scale = state.scale;
  event.rotation = state.rotation;
  if (event.type == PointerEvent::Type::panZoomEnd) state.panZoom = 0;
  binding_.handlePointerEvent(event);
}

void EmbedderHost::handlePointer(const HfPointerEvent& raw) {
  if (raw.phase == HF_POINTER_PAN_ZOOM_START || raw.phase == HF_POINTER_PAN_ZOOM_UPDATE ||
      raw.phase == HF_POINTER_PAN_ZOOM_END) {
    return handlePanZoom(raw);
  }
  PointerState& state = *pointer_;
  PointerEvent event;
  event.kind = deviceKindOf(raw.deviceKind);
  event.timeStamp = Duration(raw.timeMicros);
  event.position = Offset{raw.x / scale_, raw.y / scale_};
  event.modifiers = raw.modifiers;
  const int buttons = static_cast<int>(raw.buttons);
  switch (raw.phase) {
    case HF_POINTER_ENTER:
      event.type = PointerEvent::Type::enter;
      break;
    case HF_POINTER_LEAVE:
      event.type = PointerEvent::Type::exit;
      break;
    case HF_POINTER_MOVE:
      event.type = state.buttons != 0 ? PointerEvent::Type::move : PointerEvent::Type::hover;
      break;
    case HF_POINTER_DOWN:
      if (state.buttons == 0) {
        state.pointer = ++state.lastId;
        event.type = PointerEvent::Type::down;
      } else {
        event.type = PointerEvent::Type::move;
      }
      break;
    case HF_POINTER_UP:
      if (state.buttons == 0) return;  // a release whose press never reached the app
      event.type = buttons == 0 ? PointerEvent::Type::up : PointerEvent::Type::move;
      break;
    case HF_POINTER_SCROLL:
      event.type = PointerEvent::Type::scroll;
      event.scrollDelta = Offset{raw.scrollDeltaX * kScrollStepPixels, raw.scrollDeltaY * kScrollStepPixels};
      break;
    default:
      return;
  }
  if (raw.phase == HF_POINTER_DOWN || raw.phase == HF_POINTER_UP || raw.phase == HF_POINTER_MOVE) {
    state.buttons = buttons;
  }
  event.buttons = state.buttons;
  event.pointer = state.pointer;
  if (state.last && event.type != PointerEvent::Type::enter) event.delta = event.position - *state.last;
  state.last = raw.phase == HF_POINTER_LEAVE ? std::nullopt : std::optional<Offset>(event.position);
  binding_.handlePointerEvent(event);
}

// ---- Keyboard, text input, focus ----------------------------------------------------------

void EmbedderHost::onKey(void* self, const HfKeyEvent* raw) {
  if (!raw) return;
  guarded([&] {
    EmbedderHost& host = hostOf(self);
    if (!host.keyHandler_) {
      // The default route: keys the input method did not consume reach the focused widgets.
      if (raw->handledByInputMethod) return;
      KeyEvent key;
      switch (raw->type) {
        case HF_KEY_DOWN: key.type = KeyEvent::Type::down; break;
        case HF_KEY_UP: key.type = KeyEvent::Type::up; break;
        case HF_KEY_REPEAT: key.type = KeyEvent::Type::repeat; break;
        default: return;
      }
      key.physical = raw->physical;
      key.logical = raw->logical;
      if (raw->character) key.character = raw->character;
      key.modifiers = raw->modifiers;
      key.timeStamp = Duration(raw->timeMicros);
      FocusManager::instance().handleKeyEvent(key);
      return;
    }
    RawKeyEvent event;
    switch (raw->type) {
      case HF_KEY_DOWN: event.type = RawKeyEvent::Type::down; break;
      case HF_KEY_UP: event.type = RawKeyEvent::Type::up; break;
      case HF_KEY_REPEAT: event.type = RawKeyEvent::Type::repeat; break;
      default: return;
    }
    event.timeStamp = Duration(raw->timeMicros);
    event.physical = raw->physical;
    event.logical = raw->logical;
    if (raw->character) event.character = std::string(raw->character);
    event.modifiers = raw->modifiers;
    event.handledByInputMethod = raw->handledByInputMethod;
    auto handler = host.keyHandler_;  // the handler may replace itself
    handler(event);
  });
}

void EmbedderHost::onTextInput(void* self, const HfTextInputEvent* raw) {
  if (!raw) return;
  guarded([&] {
    EmbedderHost& host = hostOf(self);
    TextInputEvent event;
    switch (raw->type) {
      case HF_TEXT_INPUT_COMMIT: event.type = TextInputEvent::Type::commit; break;
      case HF_TEXT_INPUT_PREEDIT_START: event.type = TextInputEvent::Type::preeditStart; break;
      case HF_TEXT_INPUT_PREEDIT_UPDATE: event.type = TextInputEvent::Type::preeditUpdate; break;
      case HF_TEXT_INPUT_PREEDIT_END: event.type = TextInputEvent::Type::preeditEnd; break;
      default: return;
    }
    if (raw->text) event.text = raw->text;
    event.cursorBytes = raw->cursorBytes;
    if (!host.textInputHandler_) return host.textInput_->handleEvent(event);
    auto handler = host.textInputHandler_;
    handler(event);
  });
}

void EmbedderHost::onFocus(void* self, bool focused) {
  guarded([&] { hostOf(self).focused_.setValue(focused); });
}

void EmbedderHost::setKeyHandler(std::function<void(const RawKeyEvent&)> handler) {
  keyHandler_ = std::move(handler);
}

void EmbedderHost::setTextInputHandler(std::function<void(const TextInputEvent&)> handler) {
  textInputHandler_ = std::move(handler);
}

void EmbedderHost::setTextInputState(bool active, const DeviceRect& caret) {
  HfTextInputState state{};
  state.structSize = sizeof state;
  state.active = active;
  state.cursorRect = HfRect{caret.x, caret.y, caret.width, caret.height};
  api_->setTextInputState(api_->embedder, &state);
}

// ---- Platform messages --------------------------------------------------------------------

void EmbedderHost::send(std::string_view channel, std::string message, Reply reply) {
  if (channel == channels::kTextInput) {
    // The platform side of text input lives in the host (see embedder_text_input.h).
    std::optional<std::string> answer;
    try {
      auto [method, args] = JsonMethodCodec::decodeMethodCall(message);
      answer = JsonMethodCodec::encodeSuccessEnvelope(textInput_->handleCall(method, args));
    } catch (const std::exception& error) {
      answer = JsonMethodCodec::encodeErrorEnvelope("error", std::string(error.what()), Json());
    }
    EventLoop::current().scheduleMicrotask([reply = std::move(reply), answer = std::move(answer)] { reply(answer); });
    return;
  }
  const std::string name(channel);
  auto* pending = new Reply(std::move(reply));
  api_->sendPlatformMessage(api_->embedder, name.c_str(),
                            reinterpret_cast<const std::uint8_t*>(message.data()), message.size(),
                            &deliverReply, pending);
}

void EmbedderHost::deliverToApp(std::string_view channel, std::string message) {
  auto found = handlers_.find(channel);
  if (found == handlers_.end()) return;
  Handler handler = found->second;  // the handler may remove itself
  handler(std::move(message), [](std::optional<std::string>) {});
}

void EmbedderHost::setMessageHandler(std::string_view channel, Handler handler) {
  const std::string name(channel);
  if (handler) {
    handlers_[name] = std::move(handler);
    api_->setMessageHandler(api_->embedder, name.c_str(), &EmbedderHost::onPlatformMessage, this);
  } else if (auto found = handlers_.find(name); found != handlers_.end()) {
    handlers_.erase(found);
    api_->setMessageHandler(api_->embedder, name.c_str(), nullptr, nullptr);
  }
}

void EmbedderHost::onPlatformMessage(const char* channel, const std::uint8_t* data, std::size_t size,
                                     HfResponseHandle* handle, void* self) {
  std::string message(reinterpret_cast<const char*>(data), data ? size : 0);
  hostOf(self).dispatchMessage(channel, std::move(message), handle);
}

void EmbedderHost::dispatchMessage(const char* channel, std::string message, HfResponseHandle* handle) {
  auto response = std::make_shared<PendingResponse>(api_, handle);
  guarded([&] {
    auto found = channel ? handlers_.find(std::string_view(channel)) : handlers_.end();
    if (found == handlers_.end()) return;  // `response` answers "not implemented"
    Handler handler = found->second;       // the handler may remove itself
    handler(std::move(message), [response](std::optional<std::string> reply) { response->respond(reply); });
  });
}

}  // namespace ui
