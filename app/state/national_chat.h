// What the team-scoped hand-over views decide from the current and viewed team: the national
// team chat page's room and subtitle, and whether the trainings entry opens the national team
// training or the club training. The views themselves live with their screens; loop thread
// only (translations and upper-casing of shown names).
#pragma once

#include <optional>
#include <string>

#include "app/components/chat/data/chat_records.h"
#include "toolkit/state/provider.h"

namespace hf {

struct ManagedTeam;
struct ViewedTeam;

struct NationalTeamChatTarget {
  std::string teamId;                   // empty: no team
  std::optional<std::string> subtitle;  // upper-cased shown name; none when it is empty
  std::optional<chat::ChatRoom> room;   // the "NationalTeam" room; none without a team
  bool operator==(const NationalTeamChatTarget&) const = default;
};

// The viewed team wins over the current team. A national team with a known country shows the
// country's name (" " and "shared.u21" added for the junior team); any other team its name.
NationalTeamChatTarget nationalTeamChatTarget(const ManagedTeam* current,
                                              const std::optional<ViewedTeam>& viewed);

// From currentTeamScopeProvider and viewedTeamProvider.
extern const ui::Provider<NationalTeamChatTarget> nationalTeamChatTargetProvider;

struct TrainingsScreenChoice {
  // The national team whose training is shown; none: the club training.
  std::optional<std::string> nationalTeamId;
  // The view key of the national training ("national-training-" and the id), so that a team
  // switch builds a fresh screen.
  std::optional<std::string> key;
  bool operator==(const TrainingsScreenChoice&) const = default;
};

TrainingsScreenChoice trainingsScreenChoice(const ManagedTeam* current);

// From currentTeamScopeProvider.
extern const ui::Provider<TrainingsScreenChoice> trainingsScreenChoiceProvider;

}  // namespace hf
