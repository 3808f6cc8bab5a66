// Readers of the interface level and card size preferences, card widths, and the preference
// edits that choosing an interface complexity makes. Pure functions; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/config/ui_customization.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct SitePreferences;

enum class CardSize { small, medium, large };
const char* cardSizeName(CardSize size);
// 320, 400, 460 logical pixels.
double cardWidth(CardSize size);

// The level named exactly by a text value; veteran for anything else.
InterfaceLevel parseInterfaceLevel(const ui::Json& value);
InterfaceLevel interfaceLevelOf(const SitePreferences& preferences);
// medium unless the value names a size.
CardSize cardSizeOf(const SitePreferences& preferences);
// `width` when given, else the width of cardSizeOf.
double cardWidthOf(const SitePreferences& preferences, std::optional<double> width = std::nullopt);

// One preference store (server key and local value), in the order they must be stored.
using PreferenceEdit = std::pair<std::string, ui::Json>;

// The stores that applying the complexity `id` makes: "UiCustomization" (the text that
// `customizationWith` derives for the entry), "InterfaceLevel" (the entry's base level) and,
// when it changes, "NumberedLevels" (off only for rookie). Empty when the catalogue does not
// hold `id` (its fallback entry is not applied).
std::vector<PreferenceEdit> interfaceComplexityEdits(
    std::string_view id, const SitePreferences& preferences, const UiCustomization& catalogue,
    const std::function<std::string(const SitePreferences&, const UiComplexity&)>&
        customizationWith);

}  // namespace hf
