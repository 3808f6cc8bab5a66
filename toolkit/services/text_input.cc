#include "toolkit/services/text_input.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "toolkit/foundation/utf.h"
#include "toolkit/services/platform_channel.h"

namespace ui {
namespace {

struct Registry {
  TextInputConnection* current = nullptr;
  int nextId = 1;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

void sendToPlatform(const char* method, Json args) {
  if (!installedPlatformMessenger()) return;
  // The input method is best effort: a platform without the plugin leaves editing working.
  SystemChannels::textInput().invokeMethod(method, std::move(args)).ignore();
}

void listenToPlatform() {
  if (!installedPlatformMessenger()) return;
  SystemChannels::textInput().setMethodCallHandler([](std::string method, Json args) {
    TextInput::handlePlatformCall(method, args);
    return Future<Json>::value(Json());
  });
}

int clampOffset(int offset, int length) { return std::clamp(offset, 0, length); }

// The range the next input replaces: the composing range when there is one, else the selection.
std::pair<int, int> replacedRange(const TextEditingState& state, int length) {
  if (state.composingBase >= 0 && state.composingExtent >= 0) {
    const int a = clampOffset(state.composingBase, length);
    const int b = clampOffset(state.composingExtent, length);
    return {std::min(a, b), std::max(a, b)};
  }
  if (state.selectionBase < 0 || state.selectionExtent < 0) return {length, length};
  const int a = clampOffset(state.selectionBase, length);
  const int b = clampOffset(state.selectionExtent, length);
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace

// ---- TextInputConnection --------------------------------------------------------------------

TextInputConnection::~TextInputConnection() { close(); }

bool TextInputConnection::attached() const { return registry().current == this; }

void TextInputConnection::setEditingState(const TextEditingState& state) {
  if (attached()) sendToPlatform("TextInput.setEditingState", state.toJson());
}

void TextInputConnection::show() {
  if (attached()) sendToPlatform("TextInput.show", Json());
}

void TextInputConnection::hide() {
  if (attached()) sendToPlatform("TextInput.hide", Json());
}

void TextInputConnection::setCaretRect(const TextInputCaretRect& rect) {
  if (!attached()) return;
  sendToPlatform("TextInput.setCaretRect",
                 Json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}});
}

void TextInputConnection::close() {
  if (!attached()) return;
  registry().current = nullptr;
  sendToPlatform("TextInput.clearClient", Json());
}

// ---- TextInput ------------------------------------------------------------------------------

std::unique_ptr<TextInputConnection> TextInput::attach(TextInputClient& client,
                                                       const TextInputConfiguration& configuration) {
  listenToPlatform();
  Registry& r = registry();
  std::unique_ptr<TextInputConnection> connection(new TextInputConnection(client, r.nextId++));
  r.current = connection.get();  // an earlier connection is detached without a clearClient
  sendToPlatform("TextInput.setClient", Json::array({connection->clientId(), configuration.toJson()}));
  return connection;
}

TextInputClient* TextInput::currentClient() {
  TextInputConnection* current = registry().current;
  return current ? current->client_ : nullptr;
}

void TextInput::handlePlatformCall(const std::string& method, const Json& args) {
  TextInputConnection* current = registry().current;
  if (!current || !args.is_array() || args.empty() || !args[0].is_number_integer()) return;
  if (args[0].get<int>() != current->clientId()) return;  // a stale client's message
  TextInputClient& client = *current->client_;
  if (method == "TextInputClient.updateEditingState") {
    if (args.size() > 1) client.updateEditingState(TextEditingState::fromJson(args[1]));
  } else if (method == "TextInputClient.performAction") {
    if (args.size() > 1 && args[1].is_string()) client.performAction(args[1].get<std::string>());
  } else if (method == "TextInputClient.onConnectionClosed") {
    registry().current = nullptr;
    client.connectionClosed();
  }
}

// ---- Composition ----------------------------------------------------------------------------

TextEditingState commitComposingText(const TextEditingState& state, std::string_view text) {
  const std::u16string old = utf8ToUtf16(state.text);
  const auto [start, end] = replacedRange(state, int(old.size()));
  const std::u16string inserted = utf8ToUtf16(text);
  TextEditingState next;
  next.text = utf16ToUtf8(old.substr(0, start) + inserted + old.substr(end));
  next.selectionBase = next.selectionExtent = start + int(inserted.size());
  return next;
}

TextEditingState updateComposingText(const TextEditingState& state, std::string_view text, int cursor) {
  const std::u16string old = utf8ToUtf16(state.text);
  const auto [start, end] = replacedRange(state, int(old.size()));
  const std::u16string inserted = utf8ToUtf16(text);
  TextEditingState next;
  next.text = utf16ToUtf8(old.substr(0, start) + inserted + old.substr(end));
  next.composingBase = start;
  next.composingExtent = start + int(inserted.size());
  next.selectionBase = next.selectionExtent = start + clampOffset(cursor, int(inserted.size()));
  return next;
}

TextEditingState endComposing(const TextEditingState& state) {
  if (state.composingBase < 0 || state.composingExtent < 0) return state;
  TextEditingState next = commitComposingText(state, "");
  return next;
}

}  // namespace ui
