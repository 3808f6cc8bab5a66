#include "app/nav/route_codecs.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/nav/js_compat.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

ui::Json jsJsonNumbers(const ui::Json& value) {
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 1e21) {
      if (std::fabs(d) < 9.2e18) return ui::Json(static_cast<std::int64_t>(d));
    }
    return value;
  }
  if (value.is_object()) {
    ui::Json out = ui::Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = jsJsonNumbers(*it);
    return out;
  }
  if (value.is_array()) {
    ui::Json out = ui::Json::array();
    for (const ui::Json& item : value) out.push_back(jsJsonNumbers(item));
    return out;
  }
  return value;
}

}  // namespace

ui::Json parseSeasonParam(const std::string& text) { return jsParseInt(text); }

std::string stringifySeasonParam(const ui::Json& value) { return jsPathString(value); }

bool isValidCountryId(const std::string& text) {
  static const ui::RegExp pattern("^[A-Z0-9]{2}(-[A-Z0-9]{2,3})?$");
  return pattern.test(text);
}

ui::Json parseCountryIdParam(const std::string& text) {
  const std::string id = ui::toUpperCase(ui::trim(text));
  return isValidCountryId(id) ? ui::Json(id) : ui::Json(text);
}

ui::Json parseFlagParam(const std::string& text) { return text == "true" || text == "1"; }

std::string stringifyFlagParam(const ui::Json& value) { return jsTruthy(value) ? "1" : "0"; }

ui::Json parseMarketStaffFilter(const std::string& text) {
  const std::optional<ui::Json> decoded = ui::tryJsonDecode(text);
  if (!decoded || !decoded->is_object()) return nullptr;
  const auto type = decoded->find("staffType");
  if (type == decoded->end() || !type->is_string()) return nullptr;
  static constexpr std::string_view kTypes[] = {"Doctor",      "Coach",        "Manager",
                                                "YouthTrainer", "Psychologist", "Nutritionist"};
  for (std::string_view known : kTypes) {
    if (type->get_ref<const std::string&>() == known) return *decoded;
  }
  return nullptr;
}

std::string stringifyMarketStaffFilter(const ui::Json& value) {
  return ui::jsonEncode(jsJsonNumbers(value));
}

}  // namespace hf
