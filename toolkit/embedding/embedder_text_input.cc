#include "toolkit/embedding/embedder_text_input.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "toolkit/embedding/embedder_host.h"
#include "toolkit/foundation/utf.h"

namespace ui {

EmbedderTextInput::EmbedderTextInput(StateSink stateSink, Deliver deliver)
    : stateSink_(std::move(stateSink)), deliver_(std::move(deliver)) {}

Json EmbedderTextInput::handleCall(const std::string& method, const Json& args) {
  if (method == "TextInput.setClient") {
    if (args.is_array() && !args.empty() && args[0].is_number_integer()) {
      clientId_ = args[0].get<int>();
      state_ = {};
    }
  } else if (method == "TextInput.clearClient") {
    clientId_.reset();
    active_ = false;
  } else if (method == "TextInput.setEditingState") {
    state_ = TextEditingState::fromJson(args);
  } else if (method == "TextInput.show") {
    active_ = clientId_.has_value();
  } else if (method == "TextInput.hide") {
    active_ = false;
  } else if (method == "TextInput.setCaretRect") {
    if (args.is_object()) {
      caret_ = {args.value("x", 0.0), args.value("y", 0.0), args.value("width", 0.0), args.value("height", 0.0)};
    }
    if (!active_) return Json();
  } else {
    return Json();  // finishAutofillContext and the like: nothing to do on the desktop
  }
  updateEmbedder();
  return Json();
}

void EmbedderTextInput::updateEmbedder() {
  if (!active_ && !reportedActive_) return;
  reportedActive_ = active_;
  const DeviceRect caret{int(std::lround(caret_.x * scale_)), int(std::lround(caret_.y * scale_)),
                         std::max(1, int(std::lround(caret_.width * scale_))),
                         int(std::lround(caret_.height * scale_))};
  if (stateSink_) stateSink_(active_, caret);
}

void EmbedderTextInput::handleEvent(const TextInputEvent& event) {
  if (!clientId_) return;
  switch (event.type) {
    case TextInputEvent::Type::commit:
      send(commitComposingText(state_, event.text));
      break;
    case TextInputEvent::Type::preeditStart:
      break;  // the composition shows with its first update
    case TextInputEvent::Type::preeditUpdate: {
      const std::size_t bytes = std::min<std::size_t>(std::size_t(std::max(0, event.cursorBytes)), event.text.size());
      const int cursor = int(utf16Length(std::string_view(event.text).substr(0, bytes)));
      send(updateComposingText(state_, event.text, cursor));
      break;
    }
    case TextInputEvent::Type::preeditEnd:
      send(endComposing(state_));
      break;
  }
}

void EmbedderTextInput::send(const TextEditingState& next) {
  if (next == state_) return;
  state_ = next;
  if (deliver_) deliver_("TextInputClient.updateEditingState", Json::array({*clientId_, state_.toJson()}));
}

}  // namespace ui
