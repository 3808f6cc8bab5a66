#include "beacon_updates/beacon_config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/utf.h"

namespace beacon {

std::string toString(BeaconEventIdentityMode) { return "BeaconEventIdentityMode.context"; }

std::string encodeAttributes(const std::map<std::string, std::string>& attributes) {
  ui::Json object = ui::Json::object();
  for (const auto& [key, value] : attributes) object[key] = value;
  const std::u16string units = ui::utf8ToUtf16(ui::jsonEncode(object));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char16_t unit : units) {
    if (unit <= 126) {
      out.push_back(static_cast<char>(unit));
      continue;
    }
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
  }
  return out;
}

ui::HttpHeaders configRequestHeaders(const BeaconContext& context,
                                     const std::optional<std::string>& etag,
                                     const BeaconErrorSink& onError) {
  ui::HttpHeaders headers;
  const auto put = [&](const char* name, const std::optional<std::string>& value) {
    if (!value || value->empty()) return;
    if (!isPrintableAscii(*value)) {
      report(onError, std::make_exception_ptr(std::invalid_argument(
                          std::string("Beacon: ") + name + " is not ASCII and was not sent")));
      return;
    }
    headers.add(name, *value);
  };
  put("Accept", std::string("application/json"));
  put("X-Beacon-Platform", context.platform);
  put("X-Beacon-App-Version", context.appVersion);
  put("X-Beacon-Os-Version", context.osVersion);
  put("X-Beacon-Language", context.language);
  put("Beacon-Device-Id", context.deviceId);
  put("Beacon-User-Id", context.userId);
  if (!context.attributes.empty()) {
    headers.add("X-Beacon-User-Attributes", encodeAttributes(context.attributes));
  }
  put("If-None-Match", etag);
  return headers;
}

std::optional<std::string> languageTagOf(const std::string& localeName) {
  std::string name = localeName;
  const auto cut = name.find_first_of(".@");
  if (cut != std::string::npos) name.resize(cut);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  name = ui::trim(name);
  if (name.empty() || name == "C" || name == "POSIX" || name == "und") return std::nullopt;
  return name;
}

}  // namespace beacon
