// Small shared display rules: the height unit, money texts, position and training-type
// labels, and the light variants of the division emblems.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/foundation/json.h"

namespace hf {

enum class HeightUnit { autoUnit, metric, imperial };

// "HeightUnit.auto", "HeightUnit.metric", "HeightUnit.imperial".
std::string toString(HeightUnit unit);
// The member named exactly by a text value ("auto", "metric", "imperial"); auto otherwise.
HeightUnit parseHeightUnit(const ui::Json& value);
// Never auto: the region of `locale` (or of the device when allowed) decides.
HeightUnit resolveHeightUnit(HeightUnit unit, const std::optional<std::string>& locale,
                             bool useDeviceRegion = true);
// The two-letter region of a locale tag ("sr-Latn-RS" -> "RS"; "es-419" -> none).
std::optional<std::string> regionOfLocale(std::string_view localeTag);
// The region of the desktop's preferred locales (LC_ALL, LC_MESSAGES, LANG, LANGUAGE),
// computed once per process.
std::optional<std::string> deviceRegion();
HeightUnit heightUnitForLanguage(HeightUnit unit);

// "$ 1,235" / "-$ 2": rounded half up, grouped in the current language.
std::string formatMoney(double value);
// The translated short label of "PG", "SG", "SF", "PF", "C"; other codes unchanged.
std::string positionLabel(std::string_view code);
// The translated label of an API training type; "" for an unknown type.
std::string trainingTypeLabel(std::string_view trainingType);

// Dark division emblem path to its light variant (twelve entries).
const std::map<std::string, std::string>& lightEmblemUris();
bool isKnownEmblem(std::string_view path);
// For the "light" theme, the light variant of a known emblem; `path` otherwise.
std::string emblemForTheme(std::string_view path, std::string_view theme);

}  // namespace hf
