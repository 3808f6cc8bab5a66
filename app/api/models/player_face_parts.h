// The eight face numbers of a person from which faces are drawn. Readers that meet these
// numbers as flat keys of a larger object read them with PlayerFaceParts::fromJson on that
// object. Immutable value.
#pragma once

#include "toolkit/foundation/json.h"

namespace hf {

struct PlayerFaceParts {
  double skinColor = 0;
  double faceType = 0;
  double eyebrowType = 0;
  double eyeType = 0;
  double mouthType = 0;
  double noseType = 0;
  double hairColor = 0;
  double hairType = 0;

  // Each number through jsonNum (0 when absent or unreadable); a non-object reads all 0.
  static PlayerFaceParts fromJson(const ui::Json& value);
  // "skinColor", "faceType", "eyebrowType", "eyeType", "mouthType", "noseType",
  // "hairColor", "hairType", in this order.
  ui::Json toJson() const;
  // Appends the eight keys, in order, to the object `target`.
  void writeInto(ui::Json& target) const;

  bool operator==(const PlayerFaceParts&) const = default;
};

}  // namespace hf
