// Reading and writing helpers shared by every record reader and writer of the app (models,
// components, screens). Included by .cc files only (it pulls in the full JSON header); public
// headers of records include "toolkit/foundation/json.h" alone.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/api/json_fields.h"
#include "toolkit/foundation/json.h"

namespace hf::model_json {

// Only a real boolean counts; anything else is nullopt.
inline std::optional<bool> boolOrNull(const ui::Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return std::nullopt;
}

// Items read with jsonString (a number becomes its text, anything else "").
inline std::vector<std::string> stringList(const ui::Json& value) {
  return jsonList(value, jsonString);
}
inline std::optional<std::vector<std::string>> stringListOrNull(const ui::Json& value) {
  return jsonListOrNull(value, jsonString);
}
// Items read with jsonNum (anything unreadable is 0).
inline std::vector<double> numList(const ui::Json& value) { return jsonList(value, jsonNum); }
inline std::optional<std::vector<double>> numListOrNull(const ui::Json& value) {
  return jsonListOrNull(value, jsonNum);
}

// jsonNum with an integer-or-real result kept as a double.
inline double num(const ui::Json& map, const char* key) { return jsonNum(jsonField(map, key)); }
inline std::optional<double> numOrNull(const ui::Json& map, const char* key) {
  return jsonNumOrNull(jsonField(map, key));
}
inline std::int64_t integer(const ui::Json& map, const char* key) {
  return jsonInt(jsonField(map, key));
}
inline std::optional<std::int64_t> integerOrNull(const ui::Json& map, const char* key) {
  return tryJsonInt(jsonField(map, key));
}
inline std::string str(const ui::Json& map, const char* key) {
  return jsonString(jsonField(map, key));
}
inline std::optional<std::string> strOrNull(const ui::Json& map, const char* key) {
  return jsonStringOrNull(jsonField(map, key));
}
inline bool boolean(const ui::Json& map, const char* key) { return jsonBool(jsonField(map, key)); }
inline std::optional<bool> booleanOrNull(const ui::Json& map, const char* key) {
  return boolOrNull(jsonField(map, key));
}
// map[key] read with T::fromJson when it is an object; nullopt otherwise.
template <class T>
std::optional<T> recordField(const ui::Json& map, const char* key) {
  return jsonObjectOrNull(jsonField(map, key), [](const ui::Json& v) { return T::fromJson(v); });
}
// Null when absent or null; another non-list value gives an empty list.
template <class F>
auto listOrNullWhenAbsent(const ui::Json& value, F&& decode)
    -> std::optional<std::vector<detail::JsonItemResult<F>>> {
  if (value.is_null()) return std::nullopt;
  return jsonList(value, std::forward<F>(decode));
}
// map[key] read item by item with T::fromJson; empty when it is not a list.
template <class T>
std::vector<T> listOf(const ui::Json& map, const char* key) {
  return jsonList(jsonField(map, key), [](const ui::Json& v) { return T::fromJson(v); });
}

template <class T>
ui::Json orNull(const std::optional<T>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

template <class T>
ui::Json recordOrNull(const std::optional<T>& record) {
  return record ? record->toJson() : ui::Json(nullptr);
}

template <class T>
ui::Json listJson(const std::vector<T>& items) {
  ui::Json out = ui::Json::array();
  for (const T& item : items) out.push_back(item.toJson());
  return out;
}

template <class T>
ui::Json listJsonOrNull(const std::optional<std::vector<T>>& items) {
  return items ? listJson(*items) : ui::Json(nullptr);
}

template <class T>
ui::Json valuesOrNull(const std::optional<std::vector<T>>& values) {
  return values ? ui::Json(*values) : ui::Json(nullptr);
}

// A JSON value kept as the server sent it; null when absent.
inline std::shared_ptr<const ui::Json> keepValue(const ui::Json& value) {
  return std::make_shared<const ui::Json>(value);
}
inline ui::Json keptValue(const std::shared_ptr<const ui::Json>& value) {
  return value ? *value : ui::Json(nullptr);
}

// The artwork and colour fields that every competition record carries, "confederation" to
// "background" in the server's order: read from a map into `record`, and appended to `out`
// (an object) after whatever the record writes before them.
template <class R>
void readCompetitionArtwork(const ui::Json& map, R& record) {
  record.confederation = strOrNull(map, "confederation");
  record.ageCategory = strOrNull(map, "ageCategory");
  record.textLogo = strOrNull(map, "textLogo");
  record.nameLogo = strOrNull(map, "nameLogo");
  record.primaryTint = strOrNull(map, "primaryTint");
  record.secondaryTint = strOrNull(map, "secondaryTint");
  record.accentTint = strOrNull(map, "accentTint");
  record.logo = strOrNull(map, "logo");
  record.banner = strOrNull(map, "banner");
  record.background = strOrNull(map, "background");
}

template <class R>
void writeCompetitionArtwork(const R& record, ui::Json& out) {
  out["confederation"] = orNull(record.confederation);
  out["ageCategory"] = orNull(record.ageCategory);
  out["textLogo"] = orNull(record.textLogo);
  out["nameLogo"] = orNull(record.nameLogo);
  out["primaryTint"] = orNull(record.primaryTint);
  out["secondaryTint"] = orNull(record.secondaryTint);
  out["accentTint"] = orNull(record.accentTint);
  out["logo"] = orNull(record.logo);
  out["banner"] = orNull(record.banner);
  out["background"] = orNull(record.background);
}

}  // namespace hf::model_json
