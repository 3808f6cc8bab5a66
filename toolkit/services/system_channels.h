// The named channels the toolkit uses to reach the embedder's plugins, and the message shapes
// of the keyboard and text-input channels. The embedder answers these names; keep both sides
// in step when changing them.
//
// "hf/clipboard"  app -> platform
//     "Clipboard.setData"  {"text": "..."}                      -> null
//     "Clipboard.getData"  {"format": "text/plain"}             -> {"text": "..."} or null
// "hf/keyboard"   app -> platform
//     "getKeyboardState"   null -> {"pressed": {"<physical key>": <logical key>, ...}}
// "hf/textinput"  app -> platform
//     "TextInput.setClient"          [clientId, TextInputConfiguration]
//     "TextInput.clearClient"        null
//     "TextInput.setEditingState"    TextEditingState
//     "TextInput.show" / "TextInput.hide"  null
//     "TextInput.setCaretRect"       {"x", "y", "width", "height"} (window coordinates)
//     "TextInput.finishAutofillContext"    {"shouldSave": bool}
//                 platform -> app
//     "TextInputClient.updateEditingState"  [clientId, TextEditingState]
//     "TextInputClient.performAction"       [clientId, "<action>"] ("done", "next", "newline"...)
//     "TextInputClient.onConnectionClosed"  [clientId]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"
#include "toolkit/services/platform_channel.h"

namespace ui {

namespace channels {
inline constexpr const char* kClipboard = "hf/clipboard";
inline constexpr const char* kKeyboard = "hf/keyboard";
inline constexpr const char* kTextInput = "hf/textinput";
}  // namespace channels

struct SystemChannels {
  static MethodChannel clipboard() { return MethodChannel(channels::kClipboard); }
  static MethodChannel keyboard() { return MethodChannel(channels::kKeyboard); }
  static MethodChannel textInput() { return MethodChannel(channels::kTextInput); }
};

// The editing state exchanged on "hf/textinput". Offsets are UTF-16 code units; -1 means
// "none" (no selection / no composing range).
struct TextEditingState {
  std::string text;
  int selectionBase = -1;
  int selectionExtent = -1;
  int composingBase = -1;
  int composingExtent = -1;

  // {"text", "selectionBase", "selectionExtent", "composingBase", "composingExtent"}
  Json toJson() const;
  // Missing or mistyped fields take their defaults.
  static TextEditingState fromJson(const Json& json);
  bool operator==(const TextEditingState&) const = default;
};

// The configuration sent with "TextInput.setClient".
struct TextInputConfiguration {
  std::string inputType = "text";     // "text", "multiline", "number", "emailAddress", ...
  std::string inputAction = "done";   // "done", "next", "newline", "search", ...
  bool obscureText = false;
  bool autocorrect = true;
  // Autofill hints ("username", "password", "newPassword", "email") and the group's id.
  std::vector<std::string> autofillHints;
  std::optional<std::string> autofillUniqueId;

  // {"inputType", "inputAction", "obscureText", "autocorrect", "autofill": {"uniqueId",
  // "hints"} or null}
  Json toJson() const;
};

}  // namespace ui
