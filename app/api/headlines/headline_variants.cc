#include "app/api/headlines/headline_variants.h"

#include <map>
#include <numeric>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

struct VariantCounts {
  int v = 0;
  int close = 0;
  int blowout = 0;
  int star = 0;
  int vain = 0;
  int overtime = 0;
};

const std::map<std::string, VariantCounts, std::less<>>& variantCounts() {
  static const std::map<std::string, VariantCounts, std::less<>> table = [] {
    std::map<std::string, VariantCounts, std::less<>> out;
    const auto rows = [&](std::initializer_list<const char*> stems, VariantCounts counts) {
      for (const char* stem : stems) out[stem] = counts;
    };
    rows({"headlineUpsetWin", "headlineRivalryResult"}, {8, 5, 5, 6, 4, 4});
    rows({"headlineHoopforge"}, {8, 0, 0, 5, 3, 4});
    rows({"headlineWeeklyRecap"}, {5, 0, 0, 5, 0, 0});
    rows({"headlinePlayerBought", "headlinePlayerBoughtFrom", "headlinePlayerSold", "headlinePlayerSoldTo",
          "headlineTrophyWon", "headlineLeagueChampion", "headlineLeagueMvp", "headlinePromoted",
          "headlineMvpRaceLeader", "headlineRoundPreview"},
         {6});
    rows({"headlinePlayerListed", "headlineInjuryHealed", "headlinePlayerCalledUp", "headlineJerseyRetired",
          "headlineClubLegend", "headlinePrivateLeagueChampion"},
         {5});
    rows({"headlineTrophySecond", "headlineTrophyThird", "headlineArenaExpansionStarted",
          "headlineArenaExpansionCompleted", "headlineManagerNewClub", "headlineAchievementUnlocked",
          "headlinePrivateLeagueChampionUnnamed", "headlineTrainingCompleted", "headlineTrainingCompletedNoCoach",
          "headlineEconomyUpdated", "headlineTrainingBreakthrough"},
         {4});
    rows({"headlineChampionshipBeltWon"}, {3});
    return out;
  }();
  return table;
}

}  // namespace

std::uint32_t fnv1a32(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  const std::size_t length = ui::utf16Length(text);
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<std::uint32_t>(*ui::utf16CodeUnitAt(text, i));
    hash *= 16777619u;
  }
  return hash;
}

std::string pickVariantText(const std::vector<std::string>& keys, std::string_view seed, std::string_view slot,
                            const ui::Json& params) {
  const std::uint32_t hash = fnv1a32(std::string(seed) + ":" + std::string(slot));
  return translate(keys[hash % keys.size()], params);
}

std::string headlineVariantKey(const std::string& baseKey, std::string_view seed, const HeadlineFacets& facets) {
  constexpr std::string_view kPrefix = "shared.";
  const std::string stem =
      baseKey.compare(0, kPrefix.size(), kPrefix) == 0 ? baseKey.substr(kPrefix.size()) : baseKey;
  const auto row = variantCounts().find(stem);
  if (row == variantCounts().end()) return baseKey;
  const VariantCounts& counts = row->second;
  std::vector<std::string> candidates;
  const auto family = [&](const char* name, int count) {
    for (int i = 1; i <= count; ++i) candidates.push_back("shared." + stem + name + std::to_string(i));
  };
  const auto plain = [&] {
    if (counts.v < 1) return;
    candidates.push_back(baseKey);
    for (int i = 2; i <= counts.v; ++i) candidates.push_back("shared." + stem + "V" + std::to_string(i));
  };
  if (facets.margin && *facets.margin <= 3 && counts.close > 0) {
    family("Close", counts.close);
  } else if (!facets.margin || *facets.margin < 20) {
    plain();
  } else if (counts.blowout > 0) {
    family("Blowout", counts.blowout);
  } else {
    plain();
  }
  if (facets.star) family("Star", counts.star);
  if (facets.rivalPoints && *facets.rivalPoints >= 25) family("Vain", counts.vain);
  if (facets.overtime) family("Overtime", counts.overtime);
  if (candidates.empty()) return baseKey;
  return candidates[fnv1a32(std::string(seed) + "|" + baseKey) % candidates.size()];
}

bool ledAfterPeriods(const std::vector<double>& winner, const std::vector<double>& loser, std::size_t n) {
  const auto firstN = [n](const std::vector<double>& periods) {
    return std::accumulate(periods.begin(), periods.begin() + static_cast<std::ptrdiff_t>(std::min(n, periods.size())), 0.0);
  };
  return firstN(winner) > firstN(loser);
}

}  // namespace hf
