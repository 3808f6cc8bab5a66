#include "toolkit/services/system_channels.h"

#include <nlohmann/json.hpp>

namespace ui {

Json TextEditingState::toJson() const {
  Json json = Json::object();
  json["text"] = text;
  json["selectionBase"] = selectionBase;
  json["selectionExtent"] = selectionExtent;
  json["composingBase"] = composingBase;
  json["composingExtent"] = composingExtent;
  return json;
}

TextEditingState TextEditingState::fromJson(const Json& json) {
  TextEditingState state;
  if (!json.is_object()) return state;
  if (auto it = json.find("text"); it != json.end() && it->is_string()) state.text = it->get<std::string>();
  const auto offset = [&](const char* key, int& out) {
    if (auto it = json.find(key); it != json.end() && it->is_number_integer()) out = it->get<int>();
  };
  offset("selectionBase", state.selectionBase);
  offset("selectionExtent", state.selectionExtent);
  offset("composingBase", state.composingBase);
  offset("composingExtent", state.composingExtent);
  return state;
}

Json TextInputConfiguration::toJson() const {
  Json json = Json::object();
  json["inputType"] = inputType;
  json["inputAction"] = inputAction;
  json["obscureText"] = obscureText;
  json["autocorrect"] = autocorrect;
  if (autofillUniqueId || !autofillHints.empty()) {
    Json autofill = Json::object();
    autofill["uniqueId"] = autofillUniqueId ? Json(*autofillUniqueId) : Json();
    autofill["hints"] = autofillHints;
    json["autofill"] = std::move(autofill);
  } else {
    json["autofill"] = nullptr;
  }
  return json;
}

}  // namespace ui
