// The user-visible texts of the API client, looked up by translation key. The localisation
// area installs its translator at start; until then (and in tests) the English texts below
// are used. Loop thread only.
#pragma once

#include <functional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

// (key, parameters object or null) -> text. Must not throw.
using ApiTranslator = std::function<std::string(const std::string& key, const ui::Json& params)>;

// Replaces the translator (empty restores the built-in English texts); returns the previous.
ApiTranslator setApiTranslator(ApiTranslator translator);

// The text of `key`, with "{name}" placeholders filled from `params`.
std::string apiText(const std::string& key);
std::string apiText(const std::string& key, const ui::Json& params);

}  // namespace hf
