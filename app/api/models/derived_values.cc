#include "app/api/models/derived_values.h"

#include <cctype>

#include "app/api/models/rivalry_manager_history.h"

namespace hf {

namespace {

std::string draftSlot(std::initializer_list<const std::optional<std::string>*> candidates,
                      const char* fallback) {
  for (const std::optional<std::string>* candidate : candidates) {
    if (!*candidate) continue;
    const std::string& text = **candidate;
    const std::size_t digits = text.size() - (text.empty() ? 0 : 1);
    const bool shaped = !text.empty() && text[0] == '#' && (digits == 3 || digits == 6);
    bool hex = shaped;
    for (std::size_t i = 1; hex && i < text.size(); ++i) {
      hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    }
    if (!hex) return fallback;
    std::string out = "#";
    for (std::size_t i = 1; i < text.size(); ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      out.push_back(c);
      if (digits == 3) out.push_back(c);
    }
    return out;
  }
  return fallback;
}

}  // namespace

TeamColorDraft teamColorDraftOf(const TeamColorSources& s) {
  return {
      .primary = draftSlot({&s.identityPrimary, &s.jerseyHomeMain, &s.courtHomeShot},
                           kDraftPrimaryFallback),
      .secondary = draftSlot({&s.identitySecondary, &s.jerseyAwayMain, &s.courtAwayShot},
                             kDraftSecondaryFallback),
      .tertiary = draftSlot({&s.identityTertiary, &s.courtLines}, kDraftTertiaryFallback),
  };
}

RivalrySummaryRow rivalrySummaryRowOf(const RivalrySummaryTeam& t) {
  return {.teamId = t.teamId,
          .teamName = t.teamName,
          .totalWins = t.leagueWins + t.tournamentWins + t.scrimmageWins + t.playoffWins +
                       t.relegationWins + t.privateLeagueWins + t.rivalryWins.value_or(0),
          .leagueWins = t.leagueWins,
          .tournamentWins = t.tournamentWins,
          .playoffWins = t.playoffWins,
          .relegationWins = t.relegationWins,
          .scrimmageWins = t.scrimmageWins,
          .privateLeagueWins = t.privateLeagueWins};
}

CompetitionResolutionCache& CompetitionResolutionCache::instance() {
  static CompetitionResolutionCache cache;
  return cache;
}

void CompetitionResolutionCache::remember(Competition competition) {
  const std::string id = competition.id;
  entries_.remove_if([&](const auto& entry) { return entry.first == id; });
  entries_.emplace_back(id, std::move(competition));
  while (entries_.size() > kCapacity) entries_.pop_front();
}

std::optional<Competition> CompetitionResolutionCache::take(const std::string& competitionId) {
  if (competitionId.empty()) return std::nullopt;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == competitionId) {
      Competition found = std::move(it->second);
      entries_.erase(it);
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace hf
