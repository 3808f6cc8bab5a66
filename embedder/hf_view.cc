#include "embedder/hf_view.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "embedder/binary_messenger.h"
#include "embedder/frame_presenter.h"
#include "embedder/hoopforge_embedder.h"
#include "embedder/key_mapping.h"
#include "embedder/pan_zoom_tracker.h"

// The app's connection: process-wide, never freed, so an api pointer the app keeps stays valid
// after the view is gone (its calls then do nothing).
struct HfEmbedder {
  HfView* view = nullptr;  // the view running the app, or null
  bool started = false;
  HfAppCallbacks callbacks{};
  struct AppHandler {
    HfMessageHandler handler;
    void* userData;
  };
  std::map<std::string, AppHandler, std::less<>> appHandlers;
  HfEmbedderApi api{};
};

// A platform message waiting for the app's answer.
struct HfResponseHandle {
  hf::embedder::BinaryMessenger::ReplyHandler reply;
};

namespace {

struct ButtonPress {
  guint button = 0;
  gint rootX = 0;
  gint rootY = 0;
  guint32 time = 0;
};

// Everything the view owns besides its GObject fields.
struct ViewState {
  std::shared_ptr<hf::embedder::BinaryMessenger> messenger =
      std::make_shared<hf::embedder::BinaryMessenger>();
  hf::embedder::FramePresenter presenter;
  double background[3] = {0, 0, 0};
  guint startSource = 0;
  guint idleFrameSource = 0;
  guint firstFrameSource = 0;
  guint tickId = 0;
  bool frameRequested = false;
  bool firstFramePresented = false;
  GtkIMContext* im = nullptr;
  bool textInputActive = false;
  HfRect caret{0, 0, 0, 0};
  std::set<guint16> pressedKeys;
  uint32_t buttons = 0;
  bool pointerInside = false;
  std::optional<ButtonPress> lastPress;
  int32_t sentWidth = -1;
  int32_t sentHeight = -1;
  int sentScale = -1;
  std::string cursorName = "default";
  // Touchpad gestures and scrolling as pan/zoom sequences; where the open one happens.
  hf::embedder::PanZoomTracker panZoom;
  double panZoomX = 0;
  double panZoomY = 0;
  guint32 panZoomTime = 0;
  guint panZoomIdleSource = 0;
};

}  // namespace

struct _HfView {
  GtkDrawingArea parent_instance;
  HfProject* project;
  ViewState* state;
};

static void hf_view_registry_iface_init(HfPluginRegistryInterface* iface);

G_DEFINE_TYPE_WITH_CODE(HfView, hf_view, GTK_TYPE_DRAWING_AREA,
                        G_IMPLEMENT_INTERFACE(hf_plugin_registry_get_type(),
                                              hf_view_registry_iface_init))

namespace {

enum { kSignalFirstFrame, kSignalCount };
guint gSignals[kSignalCount];

HfEmbedder* embedderContext();

HfView* liveView(HfEmbedder* embedder) { return embedder ? embedder->view : nullptr; }

bool appRunning(HfView* view) {
  HfEmbedder* embedder = embedderContext();
  return embedder->started && embedder->view == view;
}

const HfAppCallbacks& callbacks() { return embedderContext()->callbacks; }

int viewScale(HfView* view) { return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(view))); }

[[noreturn]] void failToStart(const char* format, const char* path, const char* detail) {
  g_warning(format, path, detail);
  std::exit(EXIT_FAILURE);
}

// ---- Metrics and focus --------------------------------------------------------------------

// The view's size in logical pixels: its allocation, or the toplevel's default size while the
// window has not been laid out yet (it stays hidden until the first frame).
void logicalSize(HfView* view, int* width, int* height) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(GTK_WIDGET(view), &allocation);
  *width = allocation.width;
  *height = allocation.height;
  if (*width > 1 && *height > 1) return;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(toplevel)) {
    int defaultWidth = -1, defaultHeight = -1;
    gtk_window_get_default_size(GTK_WINDOW(toplevel), &defaultWidth, &defaultHeight);
    if (defaultWidth > 0 && defaultHeight > 0) {
      *width = defaultWidth;
      *height = defaultHeight;
    }
  }
}

void sendMetrics(HfView* view, bool force) {
  if (!appRunning(view) || !callbacks().onMetrics) return;
  ViewState* state = view->state;
  int width = 0, height = 0;
  logicalSize(view, &width, &height);
  const int scale = viewScale(view);
  const int32_t widthPx = std::max(1, width) * scale;
  const int32_t heightPx = std::max(1, height) * scale;
  if (!force && widthPx == state->sentWidth && heightPx == state->sentHeight &&
      scale == state->sentScale) {
    return;
  }
  state->sentWidth = widthPx;
  state->sentHeight = heightPx;
  state->sentScale = scale;
  callbacks().onMetrics(callbacks().userData, widthPx, heightPx, scale);
}

// ---- Frames ---------------------------------------------------------------------------------

void beginFrame(HfView* view, int64_t frameTimeMicros) {
  view->state->frameRequested = false;
  if (appRunning(view) && callbacks().onBeginFrame) {
    callbacks().onBeginFrame(callbacks().userData, frameTimeMicros);
  }
}

gboolean onFrameTick(GtkWidget* widget, GdkFrameClock* clock, gpointer) {
  HfView* view = HF_VIEW(widget);
  view->state->tickId = 0;
  beginFrame(view, gdk_frame_clock_get_frame_time(clock));
  return G_SOURCE_REMOVE;
}

void scheduleFrame(HfView* view) {
  ViewState* state = view->state;
  if (state->frameRequested) return;
  state->frameRequested = true;
  if (gtk_widget_get_mapped(GTK_WIDGET(view))) {
    // Follow the display's frame clock: one tick, then nothing until asked again.
    state->tickId = gtk_widget_add_tick_callback(GTK_WIDGET(view), onFrameTick, nullptr, nullptr);
  } else {
    // No frame clock runs for a hidden window; the first frame is drawn off screen.
    state->idleFrameSource = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE + 15,
        [](gpointer data) -> gboolean {
          HfView* v = HF_VIEW(data);
          v->state->idleFrameSource = 0;
          if (v->state->frameRequested) beginFrame(v, g_get_monotonic_time());
          return G_SOURCE_REMOVE;
        },
        view, nullptr);
  }
}

bool presentFrame(HfView* view, const uint8_t* pixels, int32_t width, int32_t height,
                  int32_t stride, const HfRect* damage, size_t damageCount) {
  ViewState* state = view->state;
  std::vector<HfRect> copied;
  if (!state->presenter.present(pixels, width, height, stride, damage, damageCount, &copied)) {
    return false;
  }
  const int scale = viewScale(view);
  for (const HfRect& r : copied) {
    const int x0 = r.x / scale;
    const int y0 = r.y / scale;
    const int x1 = (r.x + r.width + scale - 1) / scale;
    const int y1 = (r.y + r.height + scale - 1) / scale;
    gtk_widget_queue_draw_area(GTK_WIDGET(view), x0, y0, x1 - x0, y1 - y0);
  }
  if (!state->firstFramePresented) {
    state->firstFramePresented = true;
    state->firstFrameSource = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          HfView* v = HF_VIEW(data);
          v->state->firstFrameSource = 0;
          g_signal_emit(v, gSignals[kSignalFirstFrame], 0);
          return G_SOURCE_REMOVE;
        },
        view, nullptr);
  }
  return true;
}

// ---- Cursor and text input ----------------------------------------------------------------

bool applyCursor(HfView* view) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
  if (!window) return true;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(view));
  GdkCursor* cursor = gdk_cursor_new_from_name(display, view->state->cursorName.c_str());
  const bool known = cursor != nullptr;
  if (!cursor) cursor = gdk_cursor_new_from_name(display, "default");
  gdk_window_set_cursor(window, cursor);
  if (cursor) g_object_unref(cursor);
  return known;
}

void updateImCaret(HfView* view) {
  ViewState* state = view->state;
  const int scale = viewScale(view);
  GdkRectangle area{state->caret.x / scale, state->caret.y / scale,
                    std::max(1, state->caret.width / scale),
                    std::max(1, state->caret.height / scale)};
  gtk_im_context_set_cursor_location(state->im, &area);
}

void setTextInputState(HfView* view, const HfTextInputState* input) {
  ViewState* state = view->state;
  HfTextInputState copy{};
  std::memcpy(&copy, input, std::min(sizeof copy, input->structSize));
  state->caret = copy.cursorRect;
  if (copy.active && !state->textInputActive) {
    state->textInputActive = true;
    if (gtk_widget_has_focus(GTK_WIDGET(view))) gtk_im_context_focus_in(state->im);
  } else if (!copy.active && state->textInputActive) {
    state->textInputActive = false;
    gtk_im_context_reset(state->im);
    gtk_im_context_focus_out(state->im);
  }
  if (state->textInputActive) updateImCaret(view);
}

void sendTextInput(HfView* view, HfTextInputEventType type, const char* text, int cursorBytes) {
  if (!appRunning(view) || !callbacks().onTextInput) return;
  HfTextInputEvent event{};
  event.structSize = sizeof event;
  event.type = type;
  event.text = text ? text : "";
  event.cursorBytes = cursorBytes;
  callbacks().onTextInput(callbacks().userData, &event);
}

void onImCommit(GtkIMContext*, const char* text, gpointer data) {
  sendTextInput(HF_VIEW(data), HF_TEXT_INPUT_COMMIT, text, 0);
}

void onImPreeditStart(GtkIMContext*, gpointer data) {
  sendTextInput(HF_VIEW(data), HF_TEXT_INPUT_PREEDIT_START, "", 0);
}

void onImPreeditChanged(GtkIMContext* im, gpointer data) {
  gchar* text = nullptr;
  gint cursor = 0;
  gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
  const char* end = g_utf8_offset_to_pointer(text, cursor);
  sendTextInput(HF_VIEW(data), HF_TEXT_INPUT_PREEDIT_UPDATE, text,
                static_cast<int>(end - text));
  g_free(text);
}

void onImPreeditEnd(GtkIMContext*, gpointer data) {
  sendTextInput(HF_VIEW(data), HF_TEXT_INPUT_PREEDIT_END, "", 0);
}

// ---- The api table --------------------------------------------------------------------------

void apiSetCallbacks(HfEmbedder* embedder, const HfAppCallbacks* given) {
  embedder->callbacks = HfAppCallbacks{};
  if (given) {
    std::memcpy(&embedder->callbacks, given, std::min(sizeof(HfAppCallbacks), given->structSize));
  }
  embedder->callbacks.structSize = sizeof(HfAppCallbacks);
}

void apiScheduleFrame(HfEmbedder* embedder) {
  if (HfView* view = liveView(embedder)) scheduleFrame(view);
}

bool apiPresentFrame(HfEmbedder* embedder, const uint8_t* pixels, int32_t width, int32_t height,
                     int32_t stride, const HfRect* damage, size_t damageCount) {
  HfView* view = liveView(embedder);
  return view && presentFrame(view, pixels, width, height, stride, damage, damageCount);
}

struct AppReply {
  HfReplyCallback reply;
  void* userData;
};

void apiSendPlatformMessage(HfEmbedder* embedder, const char* channel, const uint8_t* data,
                            size_t size, HfReplyCallback reply, void* replyUserData) {
  auto onReply = [reply, replyUserData](std::optional<std::string> answer) {
    if (!reply) return;
    if (answer) {
      reply(reinterpret_cast<const uint8_t*>(answer->data()), answer->size(), replyUserData);
    } else {
      reply(nullptr, 0, replyUserData);
    }
  };
  HfView* view = liveView(embedder);
  std::string message(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0);
  if (!view || !channel) {
    // Answer "not implemented" in a later turn, as every reply is.
    hf::embedder::BinaryMessenger detached;
    detached.dispatchFromApp(channel ? channel : "", message, onReply);
    return;
  }
  // The messenger may outlive this call's view; keep it alive for the dispatch.
  std::shared_ptr<hf::embedder::BinaryMessenger> messenger = view->state->messenger;
  messenger->dispatchFromApp(channel, message, onReply);
}

void apiSetMessageHandler(HfEmbedder* embedder, const char* channel, HfMessageHandler handler,
                          void* userData) {
  if (!channel) return;
  if (handler) {
    embedder->appHandlers[channel] = HfEmbedder::AppHandler{handler, userData};
  } else {
    embedder->appHandlers.erase(channel);
  }
}

void apiSendResponse(HfEmbedder*, HfResponseHandle* handle, const uint8_t* data, size_t size) {
  if (!handle) return;
  std::unique_ptr<HfResponseHandle> owned(handle);
  if (!owned->reply) return;
  if (size == 0) {
    owned->reply(std::nullopt);
  } else {
    owned->reply(std::string(reinterpret_cast<const char*>(data), size));
  }
}

bool apiSetCursor(HfEmbedder* embedder, const char* name) {
  HfView* view = liveView(embedder);
  if (!view || !name) return false;
  view->state->cursorName = name;
  return applyCursor(view);
}

void apiSetTextInputState(HfEmbedder* embedder, const HfTextInputState* input) {
  HfView* view = liveView(embedder);
  if (view && input) setTextInputState(view, input);
}

HfEmbedder* embedderContext() {
  static HfEmbedder* const embedder = [] {
    auto* e = new HfEmbedder();
    e->api.structSize = sizeof(HfEmbedderApi);
    e->api.abiVersion = HF_EMBEDDER_ABI_VERSION;
    e->api.embedder = e;
    e->api.setCallbacks = apiSetCallbacks;
    e->api.scheduleFrame = apiScheduleFrame;
    e->api.presentFrame = apiPresentFrame;
    e->api.sendPlatformMessage = apiSendPlatformMessage;
    e->api.setMessageHandler = apiSetMessageHandler;
    e->api.sendResponse = apiSendResponse;
    e->api.setCursor = apiSetCursor;
    e->api.setTextInputState = apiSetTextInputState;
    return e;
  }();
  return embedder;
}

// Platform-side messages to the app.
void deliverToApp(const std::string& channel, const std::string& message,
                  hf::embedder::BinaryMessenger::ReplyHandler onReply) {
  HfEmbedder* embedder = embedderContext();
  HfMessageHandler handler = nullptr;
  void* userData = nullptr;
  if (auto found = embedder->appHandlers.find(channel); found != embedder->appHandlers.end()) {
    handler = found->second.handler;
    userData = found->second.userData;
  } else if (embedder->callbacks.onPlatformMessage) {
    handler = embedder->callbacks.onPlatformMessage;
    userData = embedder->callbacks.userData;
  }
  if (!handler) {
    if (onReply) onReply(std::nullopt);
    return;
  }
  auto* handle = new HfResponseHandle{std::move(onReply)};
  handler(channel.c_str(), reinterpret_cast<const uint8_t*>(message.data()), message.size(),
          handle, userData);
}

// ---- Starting the app -----------------------------------------------------------------------

void startApp(HfView* view) {
  HfEmbedder* embedder = embedderContext();
  if (embedder->view) {
    g_warning("[embedder] The app already runs in another view; this view stays empty");
    return;
  }
  const gchar* path = hf_project_get_app_library_path(view->project);
  if (!path) failToStart("[embedder] Cannot find the app library: %s%s", "", "");
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    failToStart("[embedder] Cannot load the app library %s: %s", path, dlerror());
  }
  auto entry = reinterpret_cast<HfAppMainFunction>(dlsym(library, HF_APP_MAIN_SYMBOL));
  if (!entry) {
    failToStart("[embedder] The app library %s has no entry %s", path, HF_APP_MAIN_SYMBOL);
  }

  embedder->view = view;
  embedder->started = true;
  view->state->messenger->attachApp(deliverToApp);

  gchar** arguments = hf_project_get_entrypoint_arguments(view->project);
  const int argc = static_cast<int>(g_strv_length(arguments));
  std::vector<const char*> argv(arguments, arguments + argc);
  argv.push_back(nullptr);
  const int status = entry(&embedder->api, argc, argv.data());
  if (status != 0) {
    g_autofree gchar* detail = g_strdup_printf("status %d", status);
    failToStart("[embedder] The app in %s failed to start (%s)", path, detail);
  }
  if (embedder->view != view) return;  // the view went away during the entry
  sendMetrics(view, /*force=*/true);
  if (callbacks().onFocus) {
    callbacks().onFocus(callbacks().userData, gtk_widget_has_focus(GTK_WIDGET(view)));
  }
}

// ---- Input ----------------------------------------------------------------------------------

uint32_t buttonBit(guint button) {
  switch (button) {
    case 1: return HF_BUTTON_PRIMARY;
    case 2: return HF_BUTTON_MIDDLE;
    case 3: return HF_BUTTON_SECONDARY;
    case 8: return HF_BUTTON_BACK;
    case 9: return HF_BUTTON_FORWARD;
    default: return 0;
  }
}

HfPointerDeviceKind deviceKind(GdkEvent* event) {
  GdkDevice* device = gdk_event_get_source_device(event);
  if (!device) return HF_POINTER_DEVICE_MOUSE;
  switch (gdk_device_get_source(device)) {
    case GDK_SOURCE_TOUCHPAD: return HF_POINTER_DEVICE_TOUCHPAD;
    case GDK_SOURCE_PEN:
    case GDK_SOURCE_ERASER: return HF_POINTER_DEVICE_STYLUS;
    default: return HF_POINTER_DEVICE_MOUSE;
  }
}

void sendPointer(HfView* view, HfPointerEvent& event, GdkEvent* source, double x, double y,
                 guint32 time, guint state) {
  if (!appRunning(view) || !callbacks().onPointer) return;
  const int scale = viewScale(view);
  event.structSize = sizeof event;
  event.deviceKind = deviceKind(source);
  event.timeMicros = static_cast<int64_t>(time) * 1000;
  event.x = x * scale;
  event.y = y * scale;
  event.buttons = view->state->buttons;
  event.modifiers = hf::embedder::modifiersFromGdkState(state);
  callbacks().onPointer(callbacks().userData, &event);
}

gboolean onButton(GtkWidget* widget, GdkEventButton* event) {
  HfView* view = HF_VIEW(widget);
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  const uint32_t bit = buttonBit(event->button);
  if (!bit) return FALSE;
  HfPointerEvent pointer{};
  pointer.button = static_cast<int32_t>(bit);
  if (event->type == GDK_BUTTON_PRESS) {
    if (!gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
    view->state->lastPress = ButtonPress{event->button, static_cast<gint>(event->x_root),
                                         static_cast<gint>(event->y_root), event->time};
    view->state->buttons |= bit;
    pointer.phase = HF_POINTER_DOWN;
  } else {
    view->state->buttons &= ~bit;
    pointer.phase = HF_POINTER_UP;
  }
  sendPointer(view, pointer, reinterpret_cast<GdkEvent*>(event), event->x, event->y, event->time,
              event->state);
  return TRUE;
}

gboolean onMotion(GtkWidget* widget, GdkEventMotion* event) {
  HfPointerEvent pointer{};
  pointer.phase = HF_POINTER_MOVE;
  sendPointer(HF_VIEW(widget), pointer, reinterpret_cast<GdkEvent*>(event), event->x, event->y,
              event->time, event->state);
  return TRUE;
}

gboolean onCrossing(GtkWidget* widget, GdkEventCrossing* event) {
  HfView* view = HF_VIEW(widget);
  ViewState* state = view->state;
  const bool enter = event->type == GDK_ENTER_NOTIFY;
  if (enter == state->pointerInside) return TRUE;
  if (!enter && state->buttons != 0) return TRUE;  // the implicit grab still feeds us moves
  state->pointerInside = enter;
  HfPointerEvent pointer{};
  pointer.phase = enter ? HF_POINTER_ENTER : HF_POINTER_LEAVE;
  sendPointer(view, pointer, reinterpret_cast<GdkEvent*>(event), event->x, event->y, event->time,
              event->state);
  return TRUE;
}

// ---- Touchpad pan/zoom ----------------------------------------------------------------------

// Some desktops (X11) never report the end of touchpad scrolling: a sequence without events for
// this long has ended, as if the fingers had rested (it does not fling).
constexpr guint kScrollSequenceIdleMs = 120;

void sendPanZoomStep(HfView* view, const hf::embedder::PanZoomStep& step, guint modifiers) {
  if (!appRunning(view) || !callbacks().onPointer) return;
  ViewState* state = view->state;
  const int scale = viewScale(view);
  HfPointerEvent event{};
  event.structSize = sizeof event;
  event.phase = step.phase;
  event.deviceKind = HF_POINTER_DEVICE_TOUCHPAD;
  event.timeMicros = static_cast<int64_t>(state->panZoomTime) * 1000;
  event.x = state->panZoomX * scale;
  event.y = state->panZoomY * scale;
  event.buttons = state->buttons;
  event.modifiers = hf::embedder::modifiersFromGdkState(modifiers);
  event.panX = step.panX * scale;
  event.panY = step.panY * scale;
  event.scale = step.scale;
  event.rotation = step.rotation;
  callbacks().onPointer(callbacks().userData, &event);
}

void cancelPanZoomIdle(ViewState* state) {
  if (state->panZoomIdleSource) g_source_remove(state->panZoomIdleSource);
  state->panZoomIdleSource = 0;
}

// Sends what a touchpad event gave (a sequence starts where its first event is); a scroll
// sequence left open is ended after a pause.
void afterTouchpadEvent(HfView* view, const std::vector<hf::embedder::PanZoomStep>& steps, double x, double y,
                        guint32 time, guint modifiers) {
  ViewState* state = view->state;
  for (const hf::embedder::PanZoomStep& step : steps) {
    if (step.phase == HF_POINTER_PAN_ZOOM_START) {
      state->panZoomX = x;
      state->panZoomY = y;
    }
    state->panZoomTime = time;
    sendPanZoomStep(view, step, modifiers);
  }
  cancelPanZoomIdle(state);
  if (state->panZoom.source() != hf::embedder::PanZoomTracker::Source::scroll) return;
  state->panZoomIdleSource = g_timeout_add(
      kScrollSequenceIdleMs,
      [](gpointer data) -> gboolean {
        HfView* v = HF_VIEW(data);
        v->state->panZoomIdleSource = 0;
        v->state->panZoomTime += kScrollSequenceIdleMs;
        for (const auto& step : v->state->panZoom.finish()) sendPanZoomStep(v, step, 0);
        return G_SOURCE_REMOVE;
      },
      view);
}

hf::embedder::TouchpadPhase touchpadPhase(gint8 phase) {
  switch (phase) {
    case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN: return hf::embedder::TouchpadPhase::begin;
    case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE: return hf::embedder::TouchpadPhase::update;
    case GDK_TOUCHPAD_GESTURE_PHASE_END: return hf::embedder::TouchpadPhase::end;
    default: return hf::embedder::TouchpadPhase::cancel;
  }
}

// Touchpad pinches and swipes come only through the generic event handler.
gboolean onEvent(GtkWidget* widget, GdkEvent* event) {
  HfView* view = HF_VIEW(widget);
  ViewState* state = view->state;
  if (event->type == GDK_TOUCHPAD_PINCH) {
    const GdkEventTouchpadPinch& pinch = event->touchpad_pinch;
    afterTouchpadEvent(view,
                       state->panZoom.pinch(touchpadPhase(pinch.phase), pinch.dx, pinch.dy, pinch.angle_delta,
                                            pinch.scale),
                       pinch.x, pinch.y, pinch.time, pinch.state);
    return TRUE;
  }
  if (event->type == GDK_TOUCHPAD_SWIPE) {
    const GdkEventTouchpadSwipe& swipe = event->touchpad_swipe;
    afterTouchpadEvent(view, state->panZoom.swipe(touchpadPhase(swipe.phase), swipe.dx, swipe.dy), swipe.x,
                       swipe.y, swipe.time, swipe.state);
    return TRUE;
  }
  auto parentEvent = GTK_WIDGET_CLASS(hf_view_parent_class)->event;
  return parentEvent ? parentEvent(widget, event) : FALSE;
}

gboolean onScroll(GtkWidget* widget, GdkEventScroll* event) {
  if (event->direction == GDK_SCROLL_SMOOTH &&
      deviceKind(reinterpret_cast<GdkEvent*>(event)) == HF_POINTER_DEVICE_TOUCHPAD) {
    // Touchpad scrolling is a pan of its own sequence, not a series of scroll signals.
    HfView* view = HF_VIEW(widget);
    double dx = 0, dy = 0;
    gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
    const bool stop = gdk_event_is_scroll_stop_event(reinterpret_cast<GdkEvent*>(event));
    afterTouchpadEvent(view, view->state->panZoom.scroll(dx, dy, stop), event->x, event->y, event->time,
                       event->state);
    return TRUE;
  }
  HfPointerEvent pointer{};
  pointer.phase = HF_POINTER_SCROLL;
  switch (event->direction) {
    case GDK_SCROLL_SMOOTH: {
      if (gdk_event_is_scroll_stop_event(reinterpret_cast<GdkEvent*>(event))) return TRUE;
      double dx = 0, dy = 0;
      gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
      if (dx == 0 && dy == 0) return TRUE;
      pointer.scrollKind = HF_SCROLL_SMOOTH;
      pointer.scrollDeltaX = dx;
      pointer.scrollDeltaY = dy;
      break;
    }
    case GDK_SCROLL_UP: pointer.scrollKind = HF_SCROLL_DISCRETE; pointer.scrollDeltaY = -1; break;
    case GDK_SCROLL_DOWN: pointer.scrollKind = HF_SCROLL_DISCRETE; pointer.scrollDeltaY = 1; break;
    case GDK_SCROLL_LEFT: pointer.scrollKind = HF_SCROLL_DISCRETE; pointer.scrollDeltaX = -1; break;
    case GDK_SCROLL_RIGHT: pointer.scrollKind = HF_SCROLL_DISCRETE; pointer.scrollDeltaX = 1; break;
  }
  sendPointer(HF_VIEW(widget), pointer, reinterpret_cast<GdkEvent*>(event), event->x, event->y,
              event->time, event->state);
  return TRUE;
}

uint32_t modifierBitOfKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return HF_MODIFIER_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return HF_MODIFIER_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R: return HF_MODIFIER_ALT;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: return HF_MODIFIER_META;
    default: return 0;
  }
}

gboolean onKey(GtkWidget* widget, GdkEventKey* event) {
  HfView* view = HF_VIEW(widget);
  ViewState* state = view->state;
  const bool down = event->type == GDK_KEY_PRESS;

  bool imHandled = false;
  if (state->textInputActive) imHandled = gtk_im_context_filter_keypress(state->im, event);

  HfKeyEvent key{};
  key.structSize = sizeof key;
  if (down) {
    key.type = state->pressedKeys.insert(event->hardware_keycode).second ? HF_KEY_DOWN
                                                                         : HF_KEY_REPEAT;
  } else {
    if (state->pressedKeys.erase(event->hardware_keycode) == 0) return TRUE;  // never saw it go down
    key.type = HF_KEY_UP;
  }
  key.timeMicros = static_cast<int64_t>(event->time) * 1000;
  key.physical = hf::embedder::physicalKeyFromKeycode(event->hardware_keycode);
  key.logical = hf::embedder::logicalKeyFromKeyval(event->keyval);
  if (key.logical < HF_LOGICAL_PLANE_NAMED) {
    // A character key: name it by what it types without modifiers in this layout.
    guint baseKeyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                            static_cast<GdkModifierType>(0), event->group,
                                            &baseKeyval, nullptr, nullptr, nullptr)) {
      const uint64_t base = hf::embedder::logicalKeyFromKeyval(baseKeyval);
      if (base < HF_LOGICAL_PLANE_NAMED) key.logical = base;
    }
  }
  uint32_t modifiers = hf::embedder::modifiersFromGdkState(event->state);
  if (const uint32_t bit = modifierBitOfKey(event->keyval)) {
    modifiers = down ? (modifiers | bit) : (modifiers & ~bit);
  }
  key.modifiers = modifiers;
  key.nativeKeyval = event->keyval;
  key.nativeKeycode = event->hardware_keycode;
  key.handledByInputMethod = imHandled;
  char utf8[8] = {};
  const gunichar character = gdk_keyval_to_unicode(event->keyval);
  if (down && character >= 0x20 && character != 0x7f &&
      !(modifiers & (HF_MODIFIER_CONTROL | HF_MODIFIER_META))) {
    g_unichar_to_utf8(character, utf8);
    key.character = utf8;
  }
  if (appRunning(view) && callbacks().onKey) callbacks().onKey(callbacks().userData, &key);
  return TRUE;
}

gboolean onFocusChange(GtkWidget* widget, GdkEventFocus* event) {
  HfView* view = HF_VIEW(widget);
  if (view->state->textInputActive) {
    if (event->in) {
      gtk_im_context_focus_in(view->state->im);
    } else {
      gtk_im_context_focus_out(view->state->im);
    }
  }
  if (!event->in) view->state->pressedKeys.clear();
  if (appRunning(view) && callbacks().onFocus) {
    callbacks().onFocus(callbacks().userData, event->in != 0);
  }
  return FALSE;
}

// ---- Widget overrides -------------------------------------------------------------------------

void hf_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(hf_view_parent_class)->realize(widget);
  HfView* view = HF_VIEW(widget);
  gtk_im_context_set_client_window(view->state->im, gtk_widget_get_window(widget));
  applyCursor(view);
  if (!view->state->startSource && !embedderContext()->started) {
    view->state->startSource = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          HfView* v = HF_VIEW(data);
          v->state->startSource = 0;
          startApp(v);
          return G_SOURCE_REMOVE;
        },
        view, nullptr);
  }
}

void hf_view_unrealize(GtkWidget* widget) {
  HfView* view = HF_VIEW(widget);
  gtk_im_context_set_client_window(view->state->im, nullptr);
  GTK_WIDGET_CLASS(hf_view_parent_class)->unrealize(widget);
}

void hf_view_size_allocate(GtkWidget* widget, GtkAllocation* allocation) {
  GTK_WIDGET_CLASS(hf_view_parent_class)->size_allocate(widget, allocation);
  sendMetrics(HF_VIEW(widget), /*force=*/false);
}

gboolean hf_view_draw(GtkWidget* widget, cairo_t* cr) {
  HfView* view = HF_VIEW(widget);
  view->state->presenter.paint(cr, viewScale(view), view->state->background);
  return TRUE;
}

void onScaleFactorChanged(GObject* object, GParamSpec*, gpointer) {
  HfView* view = HF_VIEW(object);
  sendMetrics(view, /*force=*/false);
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

HfPluginRegistrar* getRegistrarForPlugin(HfPluginRegistry* registry, const gchar* name) {
  HfView* view = HF_VIEW(registry);
  return hf_plugin_registrar_new(view, name, view->state->messenger);
}

void hf_view_dispose(GObject* object) {
  HfView* view = HF_VIEW(object);
  ViewState* state = view->state;
  if (state) {
    for (guint* source : {&state->startSource, &state->idleFrameSource, &state->firstFrameSource}) {
      if (*source) g_source_remove(*source);
      *source = 0;
    }
    if (state->tickId) gtk_widget_remove_tick_callback(GTK_WIDGET(view), state->tickId);
    state->tickId = 0;
    cancelPanZoomIdle(state);
    HfEmbedder* embedder = embedderContext();
    if (embedder->view == view) embedder->view = nullptr;
    state->messenger->detachApp();
    g_signal_handlers_disconnect_by_data(state->im, view);
  }
  G_OBJECT_CLASS(hf_view_parent_class)->dispose(object);
}

void hf_view_finalize(GObject* object) {
  HfView* view = HF_VIEW(object);
  if (view->state->im) g_object_unref(view->state->im);
  delete view->state;
  g_clear_object(&view->project);
  G_OBJECT_CLASS(hf_view_parent_class)->finalize(object);
}

}  // namespace

static void hf_view_registry_iface_init(HfPluginRegistryInterface* iface) {
  iface->get_registrar_for_plugin = getRegistrarForPlugin;
}

static void hf_view_class_init(HfViewClass* klass) {
  GObjectClass* objectClass = G_OBJECT_CLASS(klass);
  objectClass->dispose = hf_view_dispose;
  objectClass->finalize = hf_view_finalize;
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->realize = hf_view_realize;
  widgetClass->unrealize = hf_view_unrealize;
  widgetClass->size_allocate = hf_view_size_allocate;
  widgetClass->draw = hf_view_draw;
  widgetClass->button_press_event = onButton;
  widgetClass->button_release_event = onButton;
  widgetClass->motion_notify_event = onMotion;
  widgetClass->enter_notify_event = onCrossing;
  widgetClass->leave_notify_event = onCrossing;
  widgetClass->scroll_event = onScroll;
  widgetClass->event = onEvent;
  widgetClass->key_press_event = onKey;
  widgetClass->key_release_event = onKey;
  widgetClass->focus_in_event = onFocusChange;
  widgetClass->focus_out_event = onFocusChange;
  gSignals[kSignalFirstFrame] =
      g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr,
                   nullptr, nullptr, G_TYPE_NONE, 0);
}

static void hf_view_init(HfView* view) {
  view->state = new ViewState();
  GtkWidget* widget = GTK_WIDGET(view);
  gtk_widget_set_can_focus(widget, TRUE);
  gtk_widget_add_events(widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                    GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                    GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                    GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                    GDK_TOUCHPAD_GESTURE_MASK);
  view->state->im = gtk_im_multicontext_new();
  g_signal_connect(view->state->im, "commit", G_CALLBACK(onImCommit), view);
  g_signal_connect(view->state->im, "preedit-start", G_CALLBACK(onImPreeditStart), view);
  g_signal_connect(view->state->im, "preedit-changed", G_CALLBACK(onImPreeditChanged), view);
  g_signal_connect(view->state->im, "preedit-end", G_CALLBACK(onImPreeditEnd), view);
  g_signal_connect(view, "notify::scale-factor", G_CALLBACK(onScaleFactorChanged), nullptr);
}

HfView* hf_view_new(HfProject* project) {
  g_return_val_if_fail(HF_IS_PROJECT(project), nullptr);
  HfView* view = HF_VIEW(g_object_new(hf_view_get_type(), nullptr));
  view->project = HF_PROJECT(g_object_ref(project));
  return view;
}

void hf_view_set_background_color(HfView* view, const GdkRGBA* color) {
  g_return_if_fail(HF_IS_VIEW(view) && color);
  view->state->background[0] = color->red;
  view->state->background[1] = color->green;
  view->state->background[2] = color->blue;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

gboolean hf_view_get_last_button_press(HfView* view, guint* button, gint* root_x, gint* root_y,
                                       guint32* time) {
  g_return_val_if_fail(HF_IS_VIEW(view), FALSE);
  const auto& press = view->state->lastPress;
  if (!press) return FALSE;
  if (button) *button = press->button;
  if (root_x) *root_x = press->rootX;
  if (root_y) *root_y = press->rootY;
  if (time) *time = press->time;
  return TRUE;
}
