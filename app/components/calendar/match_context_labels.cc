#include "app/components/calendar/match_context_labels.h"

#include <map>
#include <string_view>
#include <vector>

#include "app/i18n/i18n.h"

namespace hf {
namespace {

std::string joinLabels(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += " · ";
    joined += part;
  }
  return joined;
}

// The translated label of a key from `table`, else the text itself.
std::string labelFrom(const std::map<std::string_view, std::string_view>& table,
                      const std::string& text) {
  const auto found = table.find(text);
  return found == table.end() ? text : translate(found->second);
}

std::string competitionTypeLabel(const std::string& type) {
  static const std::map<std::string_view, std::string_view> kKeys = {
      {"World", "common.matchTypeWorld"},  {"Scrimmage", "shared.scrimmage"},
      {"League", "team.league"},           {"PrivateLeague", "other.privateLeague"},
      {"Madness", "shared.madness"},       {"Best", "other.best"},
      {"Continental", "shared.continental"}, {"Cup", "shared.cup"},
      {"Consolation", "shared.consolation"}, {"Pickup", "other.pickup"},
      {"AllStar", "other.allStar"},
  };
  return labelFrom(kKeys, type);
}

std::string matchTypeLabel(const std::string& matchType) {
  if (matchType == "Madness") return translate("team.hfm");
  if (matchType == "Best") return translate("other.hk3");
  return competitionTypeLabel(matchType);
}

std::string phaseLabel(const std::string& phase) {
  static const std::map<std::string_view, std::string_view> kKeys = {
      {"Repechage", "other.repechage"},     {"Relegation", "other.relegation"},
      {"Qualification", "other.qualifying"}, {"RoundOf64", "other.roundOf64"},
      {"RoundOf32", "other.roundOf32"},     {"RoundOf16", "other.roundOf16"},
      {"Quarterfinal", "other.quarterfinals"}, {"Semifinal", "other.semifinals"},
      {"Final", "shared.final"},
  };
  return labelFrom(kKeys, phase);
}

bool isPostseasonFriendly(const std::string& competitionType, const std::string& matchType,
                          const std::string& phase) {
  return matchType == "Scrimmage" && competitionType == "League" && phase.empty();
}

std::string competitionStageLabels(const std::string& type, const std::string& phase,
                                   bool isTieBreaker) {
  std::vector<std::string> parts;
  const bool league = type == "League";
  if (league && (phase == "Quarterfinal" || phase == "Semifinal" || phase == "Final")) {
    parts.push_back(translate("shared.playoff"));
  }
  if (!phase.empty()) {
    parts.push_back(league && phase == "Relegation" ? translate("shared.playout")
                                                    : phaseLabel(phase));
  }
  if (isTieBreaker) parts.push_back(translate("shared.tieBreaker"));
  return joinLabels(parts);
}

}  // namespace

std::string matchContextLabels(const std::string& competitionType, bool isTieBreaker,
                               const std::string& matchType, const std::string& phase) {
  std::vector<std::string> parts;
  if (isPostseasonFriendly(competitionType, matchType, phase)) {
    parts.push_back(translate("shared.postseasonFriendly"));
  } else if (!matchType.empty()) {
    parts.push_back(matchTypeLabel(matchType));
  }
  std::string stage = competitionStageLabels(matchType, phase, isTieBreaker);
  if (!stage.empty()) parts.push_back(std::move(stage));
  return joinLabels(parts);
}

}  // namespace hf
