#include "app/utils/interface_level.h"

#include <nlohmann/json.hpp>

#include "app/utils/site_preferences.h"

namespace hf {

const char* cardSizeName(CardSize size) {
  switch (size) {
    case CardSize::small: return "small";
    case CardSize::medium: return "medium";
    case CardSize::large: return "large";
  }
  return "medium";
}

double cardWidth(CardSize size) {
  switch (size) {
    case CardSize::small: return 320;
    case CardSize::medium: return 400;
    case CardSize::large: return 460;
  }
  return 400;
}

InterfaceLevel parseInterfaceLevel(const ui::Json& value) {
  if (value.is_string()) {
    for (InterfaceLevel level :
         {InterfaceLevel::rookie, InterfaceLevel::veteran, InterfaceLevel::allstar}) {
      if (value == interfaceLevelName(level)) return level;
    }
  }
  return InterfaceLevel::veteran;
}

InterfaceLevel interfaceLevelOf(const SitePreferences& preferences) {
  return parseInterfaceLevel(preferences.interfaceLevel);
}

CardSize cardSizeOf(const SitePreferences& preferences) {
  for (CardSize size : {CardSize::small, CardSize::medium, CardSize::large}) {
    if (preferences.cardSize == cardSizeName(size)) return size;
  }
  return CardSize::medium;
}

double cardWidthOf(const SitePreferences& preferences, std::optional<double> width) {
  return width ? *width : cardWidth(cardSizeOf(preferences));
}

std::vector<PreferenceEdit> interfaceComplexityEdits(
    std::string_view id, const SitePreferences& preferences, const UiCustomization& catalogue,
    const std::function<std::string(const SitePreferences&, const UiComplexity&)>&
        customizationWith) {
  std::vector<PreferenceEdit> edits;
  UiComplexityPtr entry = catalogue.complexityFor(id);
  if (entry->id != id) return edits;
  edits.emplace_back("UiCustomization", customizationWith(preferences, *entry));
  edits.emplace_back("InterfaceLevel", interfaceLevelName(entry->baseLevel));
  const bool numbered = entry->baseLevel != InterfaceLevel::rookie;
  if (numbered != preferences.numberedSkillLevels) edits.emplace_back("NumberedLevels", numbered);
  return edits;
}

}  // namespace hf
