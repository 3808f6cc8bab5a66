// The match-report headline of a finished competition match: the newspaper item the news view
// shows for a match, built from the match and its report (the report's story match and the
// two teams it names). Pure; loop thread (texts in the current language).
#pragma once

#include <optional>
#include <vector>

#include "app/api/headlines/headline_story.h"
#include "app/api/models/competition_matches.h"

namespace hf {

// The report of one match: its story match and the teams of its sides, in side order.
struct MatchReport {
  StoryMatch match;
  std::vector<HeadlineStoryTeam> teams;
};

// None for a live or unfinished match, without a report, when the report does not name
// exactly two teams, when the side with the higher total (the sum of its periods) does not
// score strictly more, or when no result story can be written. Otherwise an item of type
// "MatchReport" with the match's id, the winner as its team, the story's title as its text,
// published at the finish (else the scheduled) time, public, opening the "Match" screen.
std::optional<HeadlineItem> matchReportHeadline(const ScheduleMatch& match,
                                                const std::optional<MatchReport>& report);

}  // namespace hf
