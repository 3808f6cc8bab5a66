#include "app/nav/slug_maps.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace hf {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kEconomySlugs = {{
    {"AllRecent", "all-recent"},
    {"Match", "gate-receipts"},
    {"TournamentPrizes", "tournament-prizes"},
    {"Merchandise", "merchandise"},
    {"PlayerSalaries", "player-salaries"},
    {"Transfers", "transfers"},
    {"StaffSalaries", "staff-salaries"},
    {"StaffBonusSeverance", "staff-bonuses-severance"},
    {"Scouting", "scouting"},
    {"ArenaExpansion", "arena-expansions"},
    {"Interest", "interest-on-debt"},
    {"TeamArenaName", "team-arena-name-changes"},
    {"GmFinesRefunds", "gm-fines-refunds"},
    {"OverextensionTax", "overextension-tax"},
    {"PromotionBonus", "promotion-bonuses"},
    {"TvContracts", "tv-contracts"},
}};

constexpr std::array<std::string_view, 18> kSettingsSections = {
    "appearance",     "game",           "account",       "privacy",
    "help",           "preferences",    "notifications", "personal-information",
    "change-password", "delete-account", "api",          "access-key",
    "mobile-setup",   "customize-menu", "administrators", "report-cheaters",
    "support-tickets", "manual"};

std::string settingsValue(const ui::Json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (std::find(kSettingsSections.begin(), kSettingsSections.end(), text) !=
        kSettingsSections.end()) {
      return text;
    }
  }
  return "preferences";
}

}  // namespace

std::string economySlugToFilter(const ui::Json& slug) {
  if (slug.is_string()) {
    for (const auto& [filter, s] : kEconomySlugs) {
      if (s == slug.get_ref<const std::string&>()) return std::string(filter);
    }
  }
  return "AllRecent";
}

std::string economyFilterToSlug(const ui::Json& filter) {
  if (filter.is_string()) {
    for (const auto& [f, slug] : kEconomySlugs) {
      if (f == filter.get_ref<const std::string&>()) return std::string(slug);
    }
  }
  return "all-recent";
}

std::string settingsSlugToSection(const ui::Json& slug) { return settingsValue(slug); }
std::string settingsSectionToSlug(const ui::Json& section) { return settingsValue(section); }

}  // namespace hf
