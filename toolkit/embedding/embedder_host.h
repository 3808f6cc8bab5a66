// EmbedderHost: the toolkit's side of the embedder boundary (embedder/hoopforge_embedder.h).
// It registers the app's callbacks with the embedder and turns them into the widgets binding's
// frames, metrics and pointer events (touchpad gestures become pan/zoom events); it is the
// binding's frame host (frames are scheduled and presented through the embedder) and the
// process's platform messenger (channels go through the embedder's messages). Keys, text
// input and window focus are translated into toolkit values and handed to whoever listens (the
// keyboard and text-input layers).
//
// One per process, owned by the app's entry; the embedder's api table and the binding outlive
// it. Loop thread only: the embedder calls back on the GLib loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embedder/hoopforge_embedder.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/services/platform_channel.h"
#include "toolkit/widgets/binding.h"

namespace ui {

class EmbedderTextInput;

// A key press, release or auto-repeat; key values as the embedder boundary defines them.
struct RawKeyEvent {
  enum class Type { down, up, repeat };
  Type type = Type::down;
  Duration timeStamp{0};
  std::uint64_t physical = 0;           // HF_PHYSICAL_*
  std::uint64_t logical = 0;            // HF_LOGICAL_* or a code point
  std::optional<std::string> character; // text the key types with its modifiers
  std::uint32_t modifiers = 0;          // HF_MODIFIER_* after the event
  bool handledByInputMethod = false;
};

// Text from the input method: a commit, or the composition's progress.
struct TextInputEvent {
  enum class Type { commit, preeditStart, preeditUpdate, preeditEnd };
  Type type = Type::commit;
  std::string text;     // UTF-8
  int cursorBytes = 0;  // preeditUpdate: caret offset in bytes into text
};

class EmbedderHost final : public FrameHost, public PlatformMessenger {
 public:
  // One logical pixel of wheel scrolling per step is far too slow: a notch scrolls this many
  // logical pixels, as desktop browsers do.
  static constexpr double kScrollStepPixels = 53.0;

  // `api` (not owned) stays valid for the process; `binding` must outlive the host.
  EmbedderHost(const HfEmbedderApi* api, WidgetsBinding& binding);
  // Detaches: the embedder's callbacks and the host's channel handlers are removed, the binding
  // loses its host and the messenger is uninstalled (when it is still this host).
  ~EmbedderHost() override;
  EmbedderHost(const EmbedderHost&) = delete;
  EmbedderHost& operator=(const EmbedderHost&) = delete;

  // Registers the callbacks with the embedder, becomes the binding's frame host and installs
  // itself as the process's platform messenger. Call once.
  void attach();

  // ---- FrameHost ----
  void scheduleFrame() override;
  // Empty damage presents the whole frame.
  void presentFrame(const std::uint8_t* pixels, int width, int height, int stride,
                    const std::vector<DeviceRect>& damage) override;
  void setCursor(const std::string& name) override;

  // ---- PlatformMessenger ----
  void send(std::string_view channel, std::string message, Reply reply) override;
  // A handler's reply goes back exactly once: dropping the Reply unanswered answers "not
  // implemented".
  void setMessageHandler(std::string_view channel, Handler handler) override;

  // ---- Keyboard, text input, focus ----
  // Tells the embedder whether a text field is active and where its caret is (device pixels).
  void setTextInputState(bool active, const DeviceRect& caret);
  // One receiver each; an empty function removes it. Without a key handler, keys the input
  // method did not consume go to the focus manager; without a text-input handler, input-method
  // events go to the host's "hf/textinput" platform side (embedder_text_input.h), which also
  // answers the app's calls on that channel.
  void setKeyHandler(std::function<void(const RawKeyEvent&)> handler);
  void setTextInputHandler(std::function<void(const TextInputEvent&)> handler);
  EmbedderTextInput& textInput() { return *textInput_; }
  // Whether the view has the keyboard focus; the notifier tells of changes.
  bool focused() const { return focused_.value(); }
  Listenable& focusNotifier() { return focused_; }

  // Device pixels per logical pixel, from the last metrics.
  double scale() const { return scale_; }

 private:
  struct PointerState;
  static void onBeginFrame(void* self, int64_t frameTimeMicros);
  static void onPointer(void* self, const HfPointerEvent* event);
  static void onKey(void* self, const HfKeyEvent* event);
  static void onTextInput(void* self, const HfTextInputEvent* event);
  static void onMetrics(void* self, int32_t widthPx, int32_t heightPx, double scale);
  static void onFocus(void* self, bool focused);
  static void onPlatformMessage(const char* channel, const std::uint8_t* data, std::size_t size,
                                HfResponseHandle* handle, void* self);

  void handlePointer(const HfPointerEvent& event);
  void handlePanZoom(const HfPointerEvent& event);
  void dispatchMessage(const char* channel, std::string message, HfResponseHandle* handle);
  void deliverToApp(std::string_view channel, std::string message);

  const HfEmbedderApi* api_;
  WidgetsBinding& binding_;
  bool attached_ = false;
  double scale_ = 1.0;
  std::unique_ptr<PointerState> pointer_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::function<void(const RawKeyEvent&)> keyHandler_;
  std::function<void(const TextInputEvent&)> textInputHandler_;
  std::unique_ptr<EmbedderTextInput> textInput_;
  ValueNotifier<bool> focused_{false};
};

}  // namespace ui
