// Training breakthroughs as the server sends them (seven positional texts per breakthrough:
// player id, skill code, paired level, level, count, age, comma-separated tags) and the
// sentence that words one of them. Pure; loop thread (translated texts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/headlines/headline_story.h"

namespace hf {

struct ParsedBreakthrough {
  std::optional<std::string> skill;  // a trait code; none for the hidden breakthrough
  std::optional<std::int64_t> level;
  std::optional<std::int64_t> count;
  std::optional<std::int64_t> age;
  std::vector<std::string> tags;  // "NewTier", "CareerBest", "MultiplePops", "YoungTalent", "Homegrown"
  std::optional<std::string> playerId;
  std::optional<std::int64_t> pairedLevel;
  // The server withholds the details (all seven texts empty).
  bool hidden() const { return !skill && !playerId && tags.empty(); }
  bool operator==(const ParsedBreakthrough&) const = default;
};

// The group of seven at `start`: the hidden breakthrough when all seven are empty texts;
// nullopt when the group is cut short or malformed.
std::optional<ParsedBreakthrough> parseBreakthroughAt(const std::vector<std::string>& parameters,
                                                      std::size_t start = 0);
// Every whole group of seven, in order (a shorter tail is ignored; malformed groups dropped).
std::vector<ParsedBreakthrough> parseBreakthroughs(const std::vector<std::string>& parameters);

// "shared.trainingBreakthroughHidden" with the name as "team".
std::string hiddenBreakthroughText(const std::string& name);
// The sentence about one breakthrough of `player`: the main sentence (multiple pops, young
// talent or new tier; "Unleveled" without a level), then career-best and homegrown sentences.
std::string breakthroughStoryText(const std::string& player, const ParsedBreakthrough& breakthrough);

// The line and target of a "TrainingBreakthrough" headline of `teamName`'s club: the hidden
// sentence (target the team) when every breakthrough is hidden; else the first breakthrough
// of a known player (target that player), with "and n more" for the other n; none otherwise.
struct BreakthroughHeadline {
  std::string headline;
  HeadlineTarget target;
};
std::optional<BreakthroughHeadline> breakthroughHeadline(const HeadlineFeedHeadline& raw, const std::string& teamName,
                                                         const HeadlineLookups& lookups);

}  // namespace hf
