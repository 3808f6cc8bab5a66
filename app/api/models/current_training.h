// A row of the current training overview, built by the training views from the roster: the
// overview row of a player (names and age taken from the roster record, the training
// minutes and whether they reach the full training) that also carries the roster record, so
// that the row links to the player and shows his face. Immutable value.
#pragma once

#include "app/api/models/api_player.h"
#include "app/api/models/training_records.h"

namespace hf {

struct CurrentTrainingPlayer : TrainingOverviewPlayer {
  ApiPlayer player;

  // `minutes`: the player's share of the training, summed over the trained positions (PG, SG,
  // SF, PF, C); `isTrainingDone`: whether he takes part in full.
  static CurrentTrainingPlayer of(ApiPlayer player, double minutes, bool isTrainingDone);
};

}  // namespace hf
