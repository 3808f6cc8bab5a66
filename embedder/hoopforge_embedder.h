/*
 * The boundary between the desktop embedder and the app library (pure C).
 *
 * The embedder loads lib/libhoopforge_app.so (beside the executable's directory) and calls its
 * one export, hf_app_main, once, on the GLib main loop of the process. Everything in this file
 * happens on that loop's thread: the embedder calls the app's callbacks there, and the app must
 * call the embedder's functions there too (workers hand their results to the loop first).
 *
 * Versioning: every struct that crosses the boundary starts with its own size. A side that is
 * handed a struct reads only the fields that lie inside that size, so fields are only ever
 * appended, never reordered or removed. HF_EMBEDDER_ABI_VERSION grows with each addition.
 *
 * Units: frames, metrics, pointer positions and cursor rectangles are in device pixels; `scale`
 * (onMetrics) is device pixels per logical pixel. Times are microseconds of the monotonic clock
 * (g_get_monotonic_time), except pointer and key event times, which are the windowing system's
 * event time in microseconds (their differences are meaningful, their origin is not).
 *
 * Platform channels: a message is UTF-8 JSON. A method call is {"method": name, "args": value};
 * its reply is {"ok": value} on success or {"error": {"code": text, "message": text,
 * "details": value}} on failure. An empty reply (size 0) means "not implemented": no handler is
 * registered for the channel, or the handler does not know the method. Every message gets
 * exactly one reply, always delivered later on the loop, never inside the send call.
 */
#ifndef HOOPFORGE_EMBEDDER_H_
#define HOOPFORGE_EMBEDDER_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HF_EMBEDDER_ABI_VERSION 2

/* Name of the export the embedder looks up in the app library. */
#define HF_APP_MAIN_SYMBOL "hf_app_main"

/* Opaque embedder context; passed back as the first argument of every HfEmbedderApi call. */
typedef struct HfEmbedder HfEmbedder;

/* A platform message from the platform side waiting for the app's reply (see sendResponse). */
typedef struct HfResponseHandle HfResponseHandle;

/* A rectangle of device pixels. */
typedef struct HfRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} HfRect;

/* ---- Pointer ------------------------------------------------------------------------------ */

typedef enum HfPointerPhase {
  HF_POINTER_ENTER = 1,  /* the pointer entered the view */
  HF_POINTER_LEAVE = 2,  /* the pointer left the view (not sent while a button is held) */
  HF_POINTER_MOVE = 3,   /* moved, with or without buttons held */
  HF_POINTER_DOWN = 4,   /* a button went down; `button` names it, `buttons` includes it */
  HF_POINTER_UP = 5,     /* a button went up; `button` names it, `buttons` no longer has it */
  HF_POINTER_SCROLL = 6, /* a scroll; see scrollKind and the deltas */
  /* A touchpad gesture (ABI version 2): a two-finger scroll, a pinch or a swipe, reported as one
   * START, any number of UPDATEs and one END (also when the desktop cancelled it). The pan,
   * scale and rotation fields carry totals since the START. A touchpad's scrolling arrives
   * either as such a sequence or as HF_POINTER_SCROLL events, never both. */
  HF_POINTER_PAN_ZOOM_START = 7,
  HF_POINTER_PAN_ZOOM_UPDATE = 8,
  HF_POINTER_PAN_ZOOM_END = 9,
} HfPointerPhase;

typedef enum HfPointerDeviceKind {
  HF_POINTER_DEVICE_MOUSE = 1,
  HF_POINTER_DEVICE_TOUCHPAD = 2,
  HF_POINTER_DEVICE_STYLUS = 3,
} HfPointerDeviceKind;

/* Button bits of HfPointerEvent.buttons and values of HfPointerEvent.button. */
enum {
  HF_BUTTON_PRIMARY = 1 << 0,
  HF_BUTTON_SECONDARY = 1 << 1,
  HF_BUTTON_MIDDLE = 1 << 2,
  HF_BUTTON_BACK = 1 << 3,
  HF_BUTTON_FORWARD = 1 << 4,
};

typedef enum HfScrollKind {
  HF_SCROLL_NONE = 0,     /* not a scroll event */
  HF_SCROLL_DISCRETE = 1, /* wheel notches: deltas are whole steps (+1 = one notch down/right) */
  HF_SCROLL_SMOOTH = 2,   /* precise scrolling: deltas in the same step units, fractional */
} HfScrollKind;

/* Modifier bits of pointer and key events (state including the event's own key). */
enum {
  HF_MODIFIER_SHIFT = 1 << 0,
  HF_MODIFIER_CONTROL = 1 << 1,
  HF_MODIFIER_ALT = 1 << 2,
  HF_MODIFIER_META = 1 << 3, /* the Super / logo key */
  HF_MODIFIER_CAPS_LOCK = 1 << 4,
  HF_MODIFIER_NUM_LOCK = 1 << 5,
};

typedef struct HfPointerEvent {
  size_t structSize;
  HfPointerPhase phase;
  HfPointerDeviceKind deviceKind;
  int64_t timeMicros;
  double x; /* device pixels from the view's top-left corner */
  double y;
  int32_t button;   /* HF_BUTTON_* of DOWN/UP events, else 0 */
  uint32_t buttons; /* HF_BUTTON_* bits held after this event */
  uint32_t modifiers;
  HfScrollKind scrollKind;
  double scrollDeltaX; /* steps; positive scrolls towards the end (right / down) */
  double scrollDeltaY;
  /* ABI version 2. HF_POINTER_PAN_ZOOM_*: totals since the START (0, 0, 1, 0 at the START);
   * 0 in other events. */
  double panX; /* device pixels the content follows: fingers moving right / down are positive */
  double panY;
  double scale;    /* the fingers' distance relative to the START's; 1 for a scroll or swipe */
  double rotation; /* radians, clockwise */
} HfPointerEvent;

/* ---- Keys --------------------------------------------------------------------------------- */

typedef enum HfKeyEventType {
  HF_KEY_DOWN = 1,
  HF_KEY_UP = 2,
  HF_KEY_REPEAT = 3, /* auto-repeat of a key that is held down */
} HfKeyEventType;

/* Physical keys are USB HID usages of the keyboard page: HF_PHYSICAL_USB_PAGE | usage
 * (KeyA = 0x00070004). A key without a known usage is HF_PHYSICAL_PLANE_NATIVE | the
 * windowing system's key code. */
#define HF_PHYSICAL_USB_PAGE 0x00070000ull
#define HF_PHYSICAL_PLANE_NATIVE 0x0100000000ull

/* Logical keys: a key that types a character is the code point of the lower-case character it
 * types without modifiers in the current layout ('a' for a and A, '1' for 1 and !). Named keys
 * use the values below. Any other key is HF_LOGICAL_PLANE_NATIVE | the
 * windowing system's key value (GDK keyval). */
#define HF_LOGICAL_PLANE_NAMED 0x0100000000ull
#define HF_LOGICAL_PLANE_NATIVE 0x1100000000ull
enum {
  HF_LOGICAL_BACKSPACE = 0x08,
  HF_LOGICAL_TAB = 0x09,
  HF_LOGICAL_ENTER = 0x0d,
  HF_LOGICAL_ESCAPE = 0x1b,
  HF_LOGICAL_DELETE = 0x7f,
  HF_LOGICAL_ARROW_LEFT = 0x101,
  HF_LOGICAL_ARROW_RIGHT = 0x102,
  HF_LOGICAL_ARROW_UP = 0x103,
  HF_LOGICAL_ARROW_DOWN = 0x104,
  HF_LOGICAL_HOME = 0x105,
  HF_LOGICAL_END = 0x106,
  HF_LOGICAL_PAGE_UP = 0x107,
  HF_LOGICAL_PAGE_DOWN = 0x108,
  HF_LOGICAL_INSERT = 0x109,
  HF_LOGICAL_CONTEXT_MENU = 0x10a,
  HF_LOGICAL_PRINT_SCREEN = 0x10b,
  HF_LOGICAL_PAUSE = 0x10c,
  HF_LOGICAL_CAPS_LOCK = 0x201,
  HF_LOGICAL_NUM_LOCK = 0x202,
  HF_LOGICAL_SCROLL_LOCK = 0x203,
  HF_LOGICAL_SHIFT_LEFT = 0x301,
  HF_LOGICAL_SHIFT_RIGHT = 0x302,
  HF_LOGICAL_CONTROL_LEFT = 0x303,
  HF_LOGICAL_CONTROL_RIGHT = 0x304,
  HF_LOGICAL_ALT_LEFT = 0x305,
  HF_LOGICAL_ALT_RIGHT = 0x306,
  HF_LOGICAL_META_LEFT = 0x307,
  HF_LOGICAL_META_RIGHT = 0x308,
  HF_LOGICAL_F1 = 0x401, /* F1 to F24 are HF_LOGICAL_F1 + n - 1 */
};

typedef struct HfKeyEvent {
  size_t structSize;
  HfKeyEventType type;
  int64_t timeMicros;
  uint64_t physical;     /* HF_PHYSICAL_* */
  uint64_t logical;      /* HF_LOGICAL_* or a code point */
  const char* character; /* UTF-8 text the key types with its modifiers, or NULL; informative:
                            text editing takes its text from onTextInput commits */
  uint32_t modifiers;    /* HF_MODIFIER_* after this event */
  uint32_t nativeKeyval; /* GDK keyval */
  uint32_t nativeKeycode;
  bool handledByInputMethod; /* the active input method consumed the key (text or pre-edit) */
} HfKeyEvent;

/* ---- Text input --------------------------------------------------------------------------- */

typedef enum HfTextInputEventType {
  HF_TEXT_INPUT_COMMIT = 1,         /* insert `text` at the selection */
  HF_TEXT_INPUT_PREEDIT_START = 2,  /* composition began */
  HF_TEXT_INPUT_PREEDIT_UPDATE = 3, /* composition text is `text`, caret at cursorBytes */
  HF_TEXT_INPUT_PREEDIT_END = 4,    /* composition ended (committed or abandoned) */
} HfTextInputEventType;

typedef struct HfTextInputEvent {
  size_t structSize;
  HfTextInputEventType type;
  const char* text;    /* UTF-8; "" when the type carries no text */
  int32_t cursorBytes; /* PREEDIT_UPDATE: caret offset in bytes into text; else 0 */
} HfTextInputEvent;

typedef struct HfTextInputState {
  size_t structSize;
  bool active;       /* a text field has the focus: key presses go through the input method */
  HfRect cursorRect; /* caret rectangle, where the input method places its candidate window */
} HfTextInputState;

/* ---- Platform messages -------------------------------------------------------------------- */

/* Receives the reply to a message the app sent. `data` is valid only during the call;
 * size 0 means "not implemented". */
typedef void (*HfReplyCallback)(const uint8_t* data, size_t size, void* userData);

/* Receives a message that the platform side sent on `channel`. The app must answer it exactly
 * once through HfEmbedderApi.sendResponse(handle, ...), now or later. */
typedef void (*HfMessageHandler)(const char* channel, const uint8_t* data, size_t size,
                                 HfResponseHandle* handle, void* userData);

/* ---- What the app registers --------------------------------------------------------------- */

typedef struct HfAppCallbacks {
  size_t structSize;
  void* userData; /* passed to every callback */
  /* A frame the app asked for with scheduleFrame starts: paint and presentFrame now. */
  void (*onBeginFrame)(void* userData, int64_t frameTimeMicros);
  void (*onPointer)(void* userData, const HfPointerEvent* event);
  void (*onKey)(void* userData, const HfKeyEvent* event);
  void (*onTextInput)(void* userData, const HfTextInputEvent* event);
  /* The view's size in device pixels and its scale; sent once right after hf_app_main returns
   * and again on every change. */
  void (*onMetrics)(void* userData, int32_t widthPx, int32_t heightPx, double scale);
  void (*onFocus)(void* userData, bool focused);
  /* Messages on channels without a handler from setMessageHandler; may be NULL, in which
   * case they are answered "not implemented". */
  HfMessageHandler onPlatformMessage;
} HfAppCallbacks;

/* ---- What the embedder offers ------------------------------------------------------------- */

typedef struct HfEmbedderApi {
  size_t structSize;
  uint32_t abiVersion; /* HF_EMBEDDER_ABI_VERSION of the embedder */
  HfEmbedder* embedder;

  /* Registers (or replaces) the app's callbacks; the struct is copied. */
  void (*setCallbacks)(HfEmbedder* embedder, const HfAppCallbacks* callbacks);

  /* Asks for one onBeginFrame at the next frame of the display (vsync once the window is
   * shown, as soon as possible before). Several requests before that frame give one call. */
  void (*scheduleFrame)(HfEmbedder* embedder);

  /* Hands over a frame: premultiplied ARGB32 pixels in native byte order (Cairo's
   * CAIRO_FORMAT_ARGB32), width x height device pixels, `stride` bytes per row. Only the
   * damaged rectangles are read (clipped to the frame); damageCount 0 with damage NULL means the
   * whole frame. A frame whose size differs from the previous one is read whole. The pixels are
   * copied before the call returns. Returns false (and shows nothing) for invalid arguments.
   * The first frame makes the view emit its "first-frame" signal. */
  bool (*presentFrame)(HfEmbedder* embedder, const uint8_t* pixels, int32_t width,
                       int32_t height, int32_t stride, const HfRect* damage,
                       size_t damageCount);

  /* Sends a message to the platform side; `reply` (may be NULL) is called exactly once. */
  void (*sendPlatformMessage)(HfEmbedder* embedder, const char* channel, const uint8_t* data,
                              size_t size, HfReplyCallback reply, void* replyUserData);

  /* Registers the handler for messages from the platform side on `channel`; NULL removes it. */
  void (*setMessageHandler)(HfEmbedder* embedder, const char* channel, HfMessageHandler handler,
                            void* userData);

  /* Answers a message from the platform side; size 0 means "not implemented". The handle is
   * spent by this call. */
  void (*sendResponse)(HfEmbedder* embedder, HfResponseHandle* handle, const uint8_t* data,
                       size_t size);

  /* Sets the pointer shape over the view by CSS cursor name ("default", "pointer", "text",
   * "grab", "grabbing", "move", "not-allowed", "ew-resize", "ns-resize", "nesw-resize",
   * "nwse-resize", "wait", "progress", "crosshair", "help", "none", ...). Returns false for a
   * name the desktop does not know (the shape is then "default"). */
  bool (*setCursor)(HfEmbedder* embedder, const char* name);

  /* Tells the embedder whether a text field is active and where its caret is. */
  void (*setTextInputState)(HfEmbedder* embedder, const HfTextInputState* state);
} HfEmbedderApi;

/* The app library's entry. `api` stays valid for the life of the process; once the view is
 * gone its functions do nothing. argv holds argc arguments (those after the program name, in
 * order, never parsed by the embedder) and a terminating NULL; it is valid during the call
 * only. Returns 0 when the app started; any other value makes the embedder log the failure and
 * end the process with status 1. */
typedef int (*HfAppMainFunction)(const HfEmbedderApi* api, int argc, const char* const* argv);
int hf_app_main(const HfEmbedderApi* api, int argc, const char* const* argv);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* HOOPFORGE_EMBEDDER_H_ */
