// What the tactics editor loads to set the tactic of one match
// ("/tactic/GetMatchTacticForEdit"): the tactic, the squad it may use and the draft flag,
// with the squad's player records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/tactic.h"
#include "toolkit/foundation/json.h"

namespace hf {

// A player a tactic names, with what a depth chart shows of him.
struct TacticPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::optional<double> number;
  static TacticPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "id", "firstName", "lastName", "number"
};

struct TacticPlayers {
  std::vector<TacticPlayer> players;
  static TacticPlayers fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"players": [...]}
};

struct MatchTacticEdit {
  TacticWithEligibility tactic;
  TacticPlayers squad;
  bool draft = false;  // only the JSON true counts

  // Insists on an object: anything else throws ModelReadError ("Expected an object", path
  // "$"), failing the read. Inside the object every key is read leniently.
  static MatchTacticEdit fromJson(const ui::Json& value);
};

}  // namespace hf
