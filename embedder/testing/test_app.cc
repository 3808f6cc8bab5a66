// A stand-in app library for the desktop tests: paints known colours and reports what reaches it.
//
// Arguments it understands (all others are only reported):
//   --hf-test-socket=PATH    connect to the test driver's Unix socket: every event goes there
//                            as one JSON line, and commands come back as JSON lines
//   --hf-test-hold-frame     paint nothing until the driver sends {"cmd": "paint"}
//   --hf-test-fail-start     make hf_app_main report failure
// Events: {"event": "main", "args": [...]}, "metrics", "frame", "pointer", "key", "text",
// "focus", "message" (platform to app; answered {"ok": null}), "reply" (to a "call").
// Commands: {"cmd": "paint"}, {"cmd": "call", "id", "channel", "method", "args"},
// {"cmd": "cursor", "name"}, {"cmd": "textInput", "active"}.
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "embedder/hoopforge_embedder.h"

namespace {

using Json = nlohmann::ordered_json;

// The colours of the four quadrants of every frame, as 0xRRGGBB.
constexpr uint32_t kQuadrants[4] = {0xE02020, 0x20C040, 0x2040E0, 0xF0F0F0};

struct TestApp {
  const HfEmbedderApi* api = nullptr;
  GSocketConnection* connection = nullptr;
  GDataInputStream* input = nullptr;
  bool holdFrame = false;
  bool painted = false;
  int32_t width = 0;
  int32_t height = 0;
  double scale = 1;
  std::vector<uint8_t> pixels;
};

TestApp& app() {
  static TestApp* const instance = new TestApp();
  return *instance;
}

void emit(const Json& event) {
  if (!app().connection) return;
  std::string line = event.dump() + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(app().connection));
  g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
}

void paint() {
  TestApp& a = app();
  if (a.width <= 0 || a.height <= 0) return;
  const int32_t stride = a.width * 4;
  a.pixels.assign(static_cast<size_t>(stride) * a.height, 0);
  for (int32_t y = 0; y < a.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(a.pixels.data() + static_cast<size_t>(y) * stride);
    for (int32_t x = 0; x < a.width; ++x) {
      const int quadrant = (y >= a.height / 2 ? 2 : 0) + (x >= a.width / 2 ? 1 : 0);
      row[x] = 0xFF000000u | kQuadrants[quadrant];
    }
  }
  const bool ok = a.api->presentFrame(a.api->embedder, a.pixels.data(), a.width, a.height, stride,
                                      nullptr, 0);
  a.painted = true;
  emit({{"event", "frame"}, {"width", a.width}, {"height", a.height}, {"ok", ok}});
}

void onBeginFrame(void*, int64_t) {
  if (!app().holdFrame) paint();
}

void onPointer(void*, const HfPointerEvent* e) {
  emit({{"event", "pointer"},
        {"phase", e->phase},
        {"x", e->x},
        {"y", e->y},
        {"button", e->button},
        {"buttons", e->buttons},
        {"modifiers", e->modifiers},
        {"scrollKind", e->scrollKind},
        {"dx", e->scrollDeltaX},
        {"dy", e->scrollDeltaY}});
}

void onKey(void*, const HfKeyEvent* e) {
  emit({{"event", "key"},
        {"type", e->type},
        {"physical", e->physical},
        {"logical", e->logical},
        {"character", e->character ? e->character : ""},
        {"modifiers", e->modifiers},
        {"ime", e->handledByInputMethod}});
}

void onTextInput(void*, const HfTextInputEvent* e) {
  emit({{"event", "text"}, {"type", e->type}, {"text", e->text}, {"cursor", e->cursorBytes}});
}

void onMetrics(void*, int32_t width, int32_t height, double scale) {
  TestApp& a = app();
  const bool changed = width != a.width || height != a.height;
  a.width = width;
  a.height = height;
  a.scale = scale;
  emit({{"event", "metrics"}, {"width", width}, {"height", height}, {"scale", scale}});
  if (changed && (!a.holdFrame || a.painted)) a.api->scheduleFrame(a.api->embedder);
}

void onFocus(void*, bool focused) { emit({{"event", "focus"}, {"focused", focused}}); }

void onPlatformMessage(const char* channel, const uint8_t* data, size_t size,
                       HfResponseHandle* handle, void*) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Json message = Json::parse(text, nullptr, false);
  emit({{"event", "message"}, {"channel", channel}, {"message", message}});
  static const std::string reply = R"({"ok":null})";
  app().api->sendResponse(app().api->embedder, handle,
                          reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
}

struct PendingCall {
  int64_t id;
};

void onReply(const uint8_t* data, size_t size, void* userData) {
  auto* call = static_cast<PendingCall*>(userData);
  Json reply = size == 0 ? Json()
                         : Json::parse(std::string(reinterpret_cast<const char*>(data), size),
                                       nullptr, false);
  emit({{"event", "reply"}, {"id", call->id}, {"notImplemented", size == 0}, {"reply", reply}});
  delete call;
}

void runCommand(const Json& command) {
  const HfEmbedderApi* api = app().api;
  const std::string cmd = command.value("cmd", "");
  if (cmd == "paint") {
    app().holdFrame = false;
    api->scheduleFrame(api->embedder);
  } else if (cmd == "call") {
    Json call = {{"method", command.value("method", "")}, {"args", command.value("args", Json())}};
    std::string bytes = call.dump();
    api->sendPlatformMessage(api->embedder, command.value("channel", "").c_str(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                             onReply, new PendingCall{command.value("id", int64_t{0})});
  } else if (cmd == "cursor") {
    const bool known = api->setCursor(api->embedder, command.value("name", "").c_str());
    emit({{"event", "cursor"}, {"known", known}});
  } else if (cmd == "textInput") {
    HfTextInputState state{};
    state.structSize = sizeof state;
    state.active = command.value("active", false);
    state.cursorRect = HfRect{10, 10, 2, 20};
    api->setTextInputState(api->embedder, &state);
    emit({{"event", "textInputSet"}, {"active", state.active}});
  }
}

void readNextCommand();

void onLine(GObject* source, GAsyncResult* result, gpointer) {
  gsize length = 0;
  gchar* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result,
                                                     &length, nullptr);
  if (!line) return;  // the driver went away
  Json command = Json::parse(line, nullptr, false);
  g_free(line);
  if (command.is_object()) runCommand(command);
  readNextCommand();
}

void readNextCommand() {
  g_data_input_stream_read_line_async(app().input, G_PRIORITY_DEFAULT, nullptr, onLine, nullptr);
}

void connectDriver(const char* path) {
  GSocketAddress* address = g_unix_socket_address_new(path);
  GSocketClient* client = g_socket_client_new();
  GError* error = nullptr;
  app().connection =
      g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, &error);
  g_object_unref(client);
  g_object_unref(address);
  if (!app().connection) {
    g_warning("[test-app] Cannot reach the driver at %s: %s", path, error->message);
    g_error_free(error);
    return;
  }
  app().input = g_data_input_stream_new(
      g_io_stream_get_input_stream(G_IO_STREAM(app().connection)));
  readNextCommand();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int hf_app_main(const HfEmbedderApi* api,
                                                                   int argc,
                                                                   const char* const* argv) {
  TestApp& a = app();
  a.api = api;
  Json args = Json::array();
  bool failStart = false;
  for (int i = 0; i < argc; ++i) {
    args.push_back(argv[i]);
    const std::string arg = argv[i];
    if (arg.rfind("--hf-test-socket=", 0) == 0) connectDriver(arg.c_str() + 17);
    if (arg == "--hf-test-hold-frame") a.holdFrame = true;
    if (arg == "--hf-test-fail-start") failStart = true;
  }
  emit({{"event", "main"}, {"args", args}, {"abiVersion", api->abiVersion}});
  if (failStart) return 3;

  HfAppCallbacks callbacks{};
  callbacks.structSize = sizeof callbacks;
  callbacks.onBeginFrame = onBeginFrame;
  callbacks.onPointer = onPointer;
  callbacks.onKey = onKey;
  callbacks.onTextInput = onTextInput;
  callbacks.onMetrics = onMetrics;
  callbacks.onFocus = onFocus;
  callbacks.onPlatformMessage = onPlatformMessage;
  api->setCallbacks(api->embedder, &callbacks);
  api->scheduleFrame(api->embedder);
  return 0;
}
