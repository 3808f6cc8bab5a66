#include "app/api/api_texts.h"

#include <nlohmann/json.hpp>

#include <map>

#include "app/api/json_fields.h"

namespace hf {

namespace {

ApiTranslator& installed() {
  static ApiTranslator translator;
  return translator;
}

std::string englishText(const std::string& key, const ui::Json& params) {
  static const std::map<std::string, std::string> kTexts = {
      {"auth.theGameServicesAreTemporarilyUnavailablePleaseTryAgain",
       "The game services are temporarily unavailable. Please try again."},
      {"other.theGameApiReturnedAnInvalidResponse", "The game API returned an invalid response."},
      {"other.requestFailedStatus", "Request failed ({status})"},
      {"other.cloudflareAccessBlockedTheGameApiConfigureTheLocalProxyAccessHeadersAndTryAgain",
       "Cloudflare Access blocked the game API. Configure the local proxy access headers and "
       "try again."},
  };
  const auto it = kTexts.find(key);
  std::string text = it == kTexts.end() ? key : it->second;
  if (params.is_object()) {
    for (const auto& [name, value] : params.items()) {
      const std::string placeholder = "{" + name + "}";
      const std::string replacement = jsonString(value);
      for (auto at = text.find(placeholder); at != std::string::npos;
           at = text.find(placeholder, at + replacement.size())) {
        text.replace(at, placeholder.size(), replacement);
      }
    }
  }
  return text;
}

}  // namespace

ApiTranslator setApiTranslator(ApiTranslator translator) {
  return std::exchange(installed(), std::move(translator));
}

std::string apiText(const std::string& key) { return apiText(key, ui::Json()); }

std::string apiText(const std::string& key, const ui::Json& params) {
  if (const ApiTranslator& translator = installed()) return translator(key, params);
  return englishText(key, params);
}

}  // namespace hf
