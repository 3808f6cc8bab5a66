// Derived values of team and competition records: the colour draft of the team info editor,
// a row of the rivalry history table, the competition hand-over cache between screens, and
// the friendlies destination value.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/screens/competition/model/competition_records.h"

namespace hf {

struct RivalrySummaryTeam;

// Upper-case "#RRGGBB" texts.
struct TeamColorDraft {
  std::string primary;
  std::string secondary;
  std::string tertiary;
  bool operator==(const TeamColorDraft&) const = default;
};

// The colour sources of a managed team, in the draft's order of preference.
struct TeamColorSources {
  std::optional<std::string> identityPrimary;
  std::optional<std::string> identitySecondary;
  std::optional<std::string> identityTertiary;
  std::optional<std::string> jerseyHomeMain;
  std::optional<std::string> jerseyAwayMain;
  std::optional<std::string> courtHomeShot;
  std::optional<std::string> courtAwayShot;
  std::optional<std::string> courtLines;
};

inline constexpr const char* kDraftPrimaryFallback = "#E0752D";
inline constexpr const char* kDraftSecondaryFallback = "#3B4A5A";
inline constexpr const char* kDraftTertiaryFallback = "#E8ECF1";

// Per slot the first candidate that is not null, when it is "#" and 3 or 6 hex digits
// (3 are doubled), upper-cased; else the slot's fallback. Later candidates are not tried.
TeamColorDraft teamColorDraftOf(const TeamColorSources& sources);

struct RivalrySummaryRow {
  std::string teamId;
  std::string teamName;
  double totalWins = 0;  // rivalry wins count here without a column
  double leagueWins = 0;
  double tournamentWins = 0;
  double playoffWins = 0;
  double relegationWins = 0;
  double scrimmageWins = 0;
  double privateLeagueWins = 0;
  bool operator==(const RivalrySummaryRow&) const = default;
};

RivalrySummaryRow rivalrySummaryRowOf(const RivalrySummaryTeam& team);

// Hands a competition that one screen already holds to the competition screen that opens
// next. Process-wide, insertion-ordered, at most 8 entries. Loop thread only.
class CompetitionResolutionCache {
 public:
  static constexpr std::size_t kCapacity = 8;
  static CompetitionResolutionCache& instance();

  // Makes the competition the newest entry, dropping the oldest beyond the capacity.
  void remember(Competition competition);
  // Removes and returns the competition of a non-empty id; none otherwise.
  std::optional<Competition> take(const std::string& competitionId);
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  std::list<std::pair<std::string, Competition>> entries_;  // oldest first
};

// A screen and its subview ("Scrimmages", "find").
struct FriendliesDestination {
  std::string screen;
  std::string subview;
  bool operator==(const FriendliesDestination&) const = default;
};

}  // namespace hf
