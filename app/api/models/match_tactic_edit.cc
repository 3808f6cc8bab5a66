#include "app/api/models/match_tactic_edit.h"

#include "app/api/models/model_json_private.h"
#include "app/api/models/model_read_error.h"

namespace hf {

using namespace model_json;

TacticPlayer TacticPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .number = numOrNull(m, "number")};
}
ui::Json TacticPlayer::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}, {"number", orNull(number)}};
}

TacticPlayers TacticPlayers::fromJson(const ui::Json& value) {
  return {.players = jsonList(jsonField(jsonMap(value), "players"), TacticPlayer::fromJson)};
}
ui::Json TacticPlayers::toJson() const { return {{"players", listJson(players)}}; }

MatchTacticEdit MatchTacticEdit::fromJson(const ui::Json& value) {
  if (!value.is_object()) throw ModelReadError("Expected an object", "$");
  const ui::Json& draft = jsonField(value, "draft");
  return {
      .tactic = TacticWithEligibility::fromJson(jsonField(value, "tactic")),
      .squad = TacticPlayers::fromJson(jsonField(value, "squad")),
      .draft = draft.is_boolean() && draft.get<bool>(),
  };
}

}  // namespace hf
