#include "app/api/headlines/match_report_headline.h"

#include <numeric>
#include <utility>

#include "app/api/models/competition_overview.h"

namespace hf {

namespace {

double totalOf(const StoryMatch& match, const std::string& teamId) {
  double total = 0;
  for (const StoryMatchSide& side : match.sides) {
    if (side.teamId != teamId) continue;
    total = std::accumulate(side.periods.begin(), side.periods.end(), total);
  }
  return total;
}

}  // namespace

std::optional<HeadlineItem> matchReportHeadline(const ScheduleMatch& match,
                                                const std::optional<MatchReport>& report) {
  if (match.isLive || !matchIsComplete(match) || !report || report->teams.size() != 2) {
    return std::nullopt;
  }
  const HeadlineStoryTeam* winner = &report->teams[0];
  const HeadlineStoryTeam* loser = &report->teams[1];
  double winnerTotal = totalOf(report->match, winner->id);
  double loserTotal = totalOf(report->match, loser->id);
  if (loserTotal > winnerTotal) {
    std::swap(winner, loser);
    std::swap(winnerTotal, loserTotal);
  }
  if (!(winnerTotal > loserTotal)) return std::nullopt;
  std::optional<HeadlineStory> story = resultStory(match.id, *loser, report->match, *winner);
  if (!story) return std::nullopt;

  HeadlineItem item;
  item.id = match.id;
  item.teamId = winner->id;
  item.teamName = winner->name;
  item.type = "MatchReport";
  item.headline = story->title;
  item.publishedAt = match.finishedAt ? *match.finishedAt : match.scheduledAt.value_or("");
  item.isPublic = true;
  item.target = HeadlineTarget{.route = "Match",
                               .params = std::vector<std::pair<std::string, std::string>>{
                                   {"matchId", match.id}}};
  item.story = std::move(story);
  return item;
}

}  // namespace hf
