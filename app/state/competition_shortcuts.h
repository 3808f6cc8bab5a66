// The sidebar's direct links to the competitions the current team plays in this season:
// the summaries of "/competition/GetCurrentTeamCompetitions" and the shortcut chosen per
// competition type (league, cup, the two tournaments, championship and consolation rounds).
// Immutable values; the loader that fetches them belongs to the shell chrome.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct CurrentTeamCompetitionSummary {
  std::string competitionId;
  std::string editionId;
  std::string seasonId;
  std::string startsAt;
  std::optional<std::string> finishedAt;
  std::string type;  // "League", "Cup", "Best", "Madness", "Championship", "Consolation", ...
  std::optional<std::string> name;
  std::optional<std::string> countryId;
  std::optional<double> level;
  std::optional<std::string> confederation;
  std::optional<std::string> ageCategory;
  std::optional<std::string> textLogo;
  std::optional<std::string> nameLogo;
  std::optional<std::string> primaryTint;
  std::optional<std::string> secondaryTint;
  std::optional<std::string> accentTint;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  std::optional<std::string> background;

  static CurrentTeamCompetitionSummary fromJson(const ui::Json& value);
  ui::Json toJson() const;  // every key in declaration order, nulls included
  bool operator==(const CurrentTeamCompetitionSummary&) const = default;
};

// "/competition/GetCurrentTeamCompetitions" with {"teamId"}.
struct CurrentTeamCompetitionListing {
  std::vector<CurrentTeamCompetitionSummary> competitions;
  static CurrentTeamCompetitionListing fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"competitions": [...]}
};

struct CurrentTeamCompetitionShortcut {
  std::string competitionId;
  std::optional<std::string> name;
  std::optional<std::string> logo;
  std::optional<std::string> primaryTint;
  std::optional<std::string> accentTint;
  std::string type;
  std::optional<std::string> confederation;

  static CurrentTeamCompetitionShortcut from(const CurrentTeamCompetitionSummary& summary);
  bool operator==(const CurrentTeamCompetitionShortcut&) const = default;
};

enum class ShortcutsStatus { idle, loading, loaded, failed };

struct CurrentTeamCompetitionShortcuts {
  std::optional<CurrentTeamCompetitionShortcut> league;
  std::optional<CurrentTeamCompetitionShortcut> cup;
  std::optional<CurrentTeamCompetitionShortcut> best;
  std::optional<CurrentTeamCompetitionShortcut> madness;
  std::vector<CurrentTeamCompetitionShortcut> championships;
  ShortcutsStatus status = ShortcutsStatus::idle;
  std::optional<std::string> error;
  int attempt = 0;

  // league/cup/best/madness from the first summary of their type; championships from every
  // "Championship" or "Consolation" summary in listing order; loaded, attempt 0.
  static CurrentTeamCompetitionShortcuts fromListing(const CurrentTeamCompetitionListing& listing);
  bool operator==(const CurrentTeamCompetitionShortcuts&) const = default;
};

// The shortcut of the first summary whose type is `type`; none when there is none.
std::optional<CurrentTeamCompetitionShortcut> findCompetitionShortcut(
    const std::vector<CurrentTeamCompetitionSummary>& summaries, std::string_view type);

}  // namespace hf
