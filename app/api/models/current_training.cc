#include "app/api/models/current_training.h"

#include <utility>

namespace hf {

CurrentTrainingPlayer CurrentTrainingPlayer::of(ApiPlayer player, double minutes,
                                                bool isTrainingDone) {
  CurrentTrainingPlayer row;
  row.firstName = player.firstName;
  row.lastName = player.lastName;
  row.age = player.age;
  row.minutes = minutes;
  row.isTrainingDone = isTrainingDone;
  row.player = std::move(player);
  return row;
}

}  // namespace hf
