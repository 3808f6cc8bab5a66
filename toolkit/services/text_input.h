// The app's side of the "hf/textinput" channel (system_channels.h): one text field at a time
// holds a TextInputConnection to the platform's input method. The field sends its editing state,
// caret rectangle and visibility out; the platform's edits, actions and the closing of the
// connection come back to the field's TextInputClient.
//
// Without an installed platform messenger (a headless run) outgoing messages are dropped and
// the connection still works locally, so tests may drive clients through TextInput directly.
// Process-wide; loop thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/foundation/json.h"
#include "toolkit/services/system_channels.h"

namespace ui {

// The caret rectangle sent with "TextInput.setCaretRect", in window (logical) coordinates.
struct TextInputCaretRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const TextInputCaretRect&) const = default;
};

// What a text field offers to the input method. Implemented by the editable text's state; it
// must close its connection before it is destroyed.
class TextInputClient {
 public:
  virtual ~TextInputClient() = default;
  virtual TextEditingState currentTextEditingState() const = 0;
  // The platform changed the text, the selection or the composing range.
  virtual void updateEditingState(const TextEditingState& state) = 0;
  // The platform's action key ("done", "next", "newline", "search", "send", ...).
  virtual void performAction(const std::string& action) = 0;
  // The platform ended the connection; the client must not use it any more.
  virtual void connectionClosed() = 0;
};

// A live link between one client and the platform. Made by TextInput::attach; owned by the
// client; destroying it closes it.
class TextInputConnection {
 public:
  ~TextInputConnection();
  TextInputConnection(const TextInputConnection&) = delete;
  TextInputConnection& operator=(const TextInputConnection&) = delete;

  // False once closed, replaced by another client's connection or closed by the platform.
  bool attached() const;
  int clientId() const { return id_; }

  // Each does nothing once the connection is no longer attached.
  void setEditingState(const TextEditingState& state);
  void show();
  void hide();
  // Where the input method places its candidate window.
  void setCaretRect(const TextInputCaretRect& rect);
  // Sends "TextInput.clearClient" when attached; the client hears nothing.
  void close();

 private:
  friend class TextInput;
  TextInputConnection(TextInputClient& client, int id) : client_(&client), id_(id) {}
  TextInputClient* client_;
  int id_;
};

class TextInput {
 public:
  // Sends "TextInput.setClient" with a new client id, replacing (detaching) any earlier
  // connection, and starts receiving the platform's calls.
  static std::unique_ptr<TextInputConnection> attach(TextInputClient& client,
                                                     const TextInputConfiguration& configuration);
  // The client of the attached connection, or null.
  static TextInputClient* currentClient();
  // Routes one platform -> app call ("TextInputClient.*"); calls for another client id than
  // the current one are ignored. The channel handler uses it; tests may too.
  static void handlePlatformCall(const std::string& method, const Json& args);
};

// ---- Input-method composition over an editing state (offsets in UTF-16 code units) ---------
// Shared by the platform sides (the embedder host, the test platform). An invalid selection
// counts as a caret at the end of the text.

// Inserts `text` in place of the composing range (or the selection when there is none); the
// caret follows it and the composing range ends.
TextEditingState commitComposingText(const TextEditingState& state, std::string_view text);
// Shows `text` as the composition in place of the composing range (or the selection); the
// caret sits `cursor` UTF-16 units into it (clamped).
TextEditingState updateComposingText(const TextEditingState& state, std::string_view text, int cursor);
// Ends the composition. An abandoned one (text still in the composing range) is removed.
TextEditingState endComposing(const TextEditingState& state);

}  // namespace ui
