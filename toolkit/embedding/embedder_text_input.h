// EmbedderTextInput: the platform side of "hf/textinput" on the desktop embedder. The app's
// text input calls (system_channels.h) arrive here instead of travelling to the embedder; the
// input method's commits and pre-edit events from the embedder become the client's
// "TextInputClient.updateEditingState" calls, applied to the editing state the app last sent.
// While a client is shown, the embedder is told that text input is active and where the caret
// is (so its input method gets key presses and places its candidate window).
//
// Owned by the EmbedderHost; loop thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/foundation/json.h"
#include "toolkit/rendering/layer.h"
#include "toolkit/services/system_channels.h"
#include "toolkit/services/text_input.h"

namespace ui {

struct TextInputEvent;

class EmbedderTextInput {
 public:
  // Tells the embedder whether text input is active and the caret in device pixels.
  using StateSink = std::function<void(bool active, const DeviceRect& caret)>;
  // Delivers a platform -> app method call on "hf/textinput".
  using Deliver = std::function<void(const std::string& method, Json args)>;

  EmbedderTextInput(StateSink stateSink, Deliver deliver);

  // Answers one app -> platform call; the result is the reply's value (always null).
  Json handleCall(const std::string& method, const Json& args);
  // One input-method event from the embedder; ignored while no client is attached.
  void handleEvent(const TextInputEvent& event);
  // Device pixels per logical pixel, for the caret rectangle.
  void setScale(double scale) { scale_ = scale; }

  bool active() const { return active_; }
  std::optional<int> clientId() const { return clientId_; }
  const TextEditingState& editingState() const { return state_; }

 private:
  void updateEmbedder();
  void send(const TextEditingState& next);

  StateSink stateSink_;
  Deliver deliver_;
  std::optional<int> clientId_;
  TextEditingState state_;
  bool active_ = false;
  bool reportedActive_ = false;
  TextInputCaretRect caret_;
  double scale_ = 1.0;
};

}  // namespace ui
