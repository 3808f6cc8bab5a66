#include "app/api/headlines/training_breakthroughs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_text.h"
#include "app/api/headlines/headline_variants.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr const char* kTags[] = {"NewTier", "CareerBest", "MultiplePops", "YoungTalent", "Homegrown"};

bool hasTag(const ParsedBreakthrough& b, const char* tag) {
  return std::find(b.tags.begin(), b.tags.end(), tag) != b.tags.end();
}

}  // namespace

std::optional<ParsedBreakthrough> parseBreakthroughAt(const std::vector<std::string>& parameters,
                                                      std::size_t start) {
  std::optional<std::string> entries[7];
  bool allEmpty = true;
  for (std::size_t i = 0; i < 7; ++i) {
    if (start + i < parameters.size()) entries[i] = parameters[start + i];
    if (!entries[i] || !entries[i]->empty()) allEmpty = false;
  }
  if (allEmpty) return ParsedBreakthrough{};
  const auto first = parseDigits(entries[2]);
  const auto second = parseDigits(entries[3]);
  const auto count = parseDigits(entries[4]);
  const auto age = parseDigits(entries[5]);
  const bool valid = entries[0] && !entries[0]->empty() && entries[1] && isKnownTrait(*entries[1]) &&
                     (first || entries[2] == "") && (second || entries[3] == "") && count && age &&
                     entries[6];
  if (!valid) return std::nullopt;
  ParsedBreakthrough out{.skill = entries[1], .count = count, .age = age, .playerId = entries[0]};
  if (first && second) {
    out.pairedLevel = first;
    out.level = second;
  }
  std::size_t from = 0;
  const std::string& tags = *entries[6];
  while (from <= tags.size()) {
    const std::size_t comma = std::min(tags.find(',', from), tags.size());
    const std::string piece = ui::trim(tags.substr(from, comma - from));
    if (std::find(std::begin(kTags), std::end(kTags), piece) != std::end(kTags)) out.tags.push_back(piece);
    from = comma + 1;
  }
  return out;
}

std::vector<ParsedBreakthrough> parseBreakthroughs(const std::vector<std::string>& parameters) {
  std::vector<ParsedBreakthrough> out;
  for (std::size_t start = 0; start + 7 <= parameters.size(); start += 7) {
    if (auto parsed = parseBreakthroughAt(parameters, start)) out.push_back(std::move(*parsed));
  }
  return out;
}

std::string hiddenBreakthroughText(const std::string& name) {
  return translate("shared.trainingBreakthroughHidden", {{"team", name}});
}

std::string breakthroughStoryText(const std::string& player, const ParsedBreakthrough& b) {
  if (!b.skill || !b.count || !b.age) return hiddenBreakthroughText(player);
  const std::string skill = traitLabel(*b.skill);
  const bool young = hasTag(b, "YoungTalent");
  const bool multiple = hasTag(b, "MultiplePops");
  ui::Json params = {{"player", player}, {"skill", skill}};
  if (b.level) params["level"] = skillLevelName(static_cast<double>(*b.level));
  std::string key;
  if (multiple) {
    key = "plurals.trainingBreakthroughMultiplePops";
    params["count"] = *b.count;
  } else if (young) {
    key = "shared.trainingBreakthroughYoungTalent";
    params["age"] = *b.age;
  } else {
    key = "shared.trainingBreakthroughNewTier";
  }
  if (!b.level) key += "Unleveled";
  std::string text = translate(key, params);
  if (hasTag(b, "CareerBest") && (!young || multiple)) text += " " + translate("shared.trainingBreakthroughCareerBest");
  if (hasTag(b, "Homegrown")) text += " " + translate("shared.trainingBreakthroughHomegrown");
  return text;
}

std::optional<BreakthroughHeadline> breakthroughHeadline(const HeadlineFeedHeadline& raw, const std::string& teamName,
                                                         const HeadlineLookups& lookups) {
  const std::vector<ParsedBreakthrough> list = parseBreakthroughs(raw.parameters);
  const bool allHidden =
      !list.empty() && std::all_of(list.begin(), list.end(), [](const ParsedBreakthrough& b) { return !b.skill; });
  if (allHidden) {
    return BreakthroughHeadline{hiddenBreakthroughText(teamName),
                                HeadlineTarget{"Team", {{{"teamId", raw.teamId}}}}};
  }
  for (const ParsedBreakthrough& b : list) {
    if (!b.playerId) continue;
    const auto player = lookups.players.find(*b.playerId);
    if (player == lookups.players.end()) continue;
    const std::string story = breakthroughStoryText(player->second, b);
    std::string headline = translate(headlineVariantKey("shared.headlineTrainingBreakthrough", raw.id),
                                     {{"team", teamName}, {"story", story}});
    if (list.size() >= 2) {
      headline += " " + translate("plurals.trainingBreakthroughsMore",
                                  {{"count", static_cast<std::int64_t>(list.size() - 1)}});
    }
    return BreakthroughHeadline{std::move(headline), HeadlineTarget{"Player", {{{"playerId", *b.playerId}}}}};
  }
  return std::nullopt;
}

}  // namespace hf
