// Whether a news item would give away the result of one of the manager's matches while game
// scores are hidden: the item is judged by the match it names or, without one, by the
// manager's unrevealed matches up to its publication time, read from the teams' calendars
// around the item's UTC date. Everything follows the signed-in user. Loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/components/calendar/calendar_records.h"
#include "toolkit/async/future.h"
#include "toolkit/state/provider.h"

namespace hf {

struct ResultNewsKey {
  std::optional<std::string> matchId;  // the match the item is about
  std::string publishedAt;             // the item's publication time as the API writes it
  // Compare a match's scheduled time (not its finish) with the publication time; results
  // before the reveal state's "since" are then not exempt.
  bool scheduledStamp = false;
  std::optional<std::string> teamId;  // a team the item is about

  bool operator==(const ResultNewsKey&) const = default;
  std::size_t hash() const;
};

// An "AchievementUnlocked" headline is about a result: no parameters, or the first is a
// result achievement ("PerfectSeason", "BlowoutWin", "Mvp", ...).
bool isResultAchievement(const std::vector<std::string>& parameters);

using NewsCalendarReader =
    std::function<ui::Future<std::vector<TeamCalendarDay>>(std::string teamId, TeamCalendarQuery query)>;
// TeamApi::getTeamCalendar.
extern const ui::Provider<NewsCalendarReader> newsCalendarReaderProvider;

// The calendar reads for one day: (first date, last date) per step of at most 365 days over
// the window from eight days before `date` (local midnight of "yyyy-MM-dd") to one day after,
// started earlier when one day before the UTC date of `since` (epoch ms) lies before it.
// Dates are UTC "yyyy-MM-dd". Throws ui::FormatException for a date text that does not parse.
std::vector<std::pair<std::string, std::string>> newsCalendarSteps(const std::string& date,
                                                                   std::optional<std::int64_t> since);

// Shared and never changed once published (compared by identity).
using NewsMatchList = std::shared_ptr<const std::vector<TeamCalendarMatch>>;

// Keyed by a UTC date "yyyy-MM-dd": the club and national-team matches of every user team in
// the window of newsCalendarSteps, each once (the last read wins), in first-seen order.
// Fails when a calendar read fails; a team schedule update of a user team or a resync
// reads it again.
extern const ui::FutureProviderFamily<NewsMatchList, std::string> newsMatchesProvider;

// True: hide the news item (it would spoil a hidden result; also while its day's matches are
// not known, and for a publication time that does not parse).
extern const ui::ProviderFamily<bool, ResultNewsKey> resultNewsHiddenProvider;

}  // namespace hf
