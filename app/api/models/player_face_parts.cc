#include "app/api/models/player_face_parts.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using model_json::num;

PlayerFaceParts PlayerFaceParts::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .skinColor = num(m, "skinColor"),
      .faceType = num(m, "faceType"),
      .eyebrowType = num(m, "eyebrowType"),
      .eyeType = num(m, "eyeType"),
      .mouthType = num(m, "mouthType"),
      .noseType = num(m, "noseType"),
      .hairColor = num(m, "hairColor"),
      .hairType = num(m, "hairType"),
  };
}

void PlayerFaceParts::writeInto(ui::Json& target) const {
  target["skinColor"] = skinColor;
  target["faceType"] = faceType;
  target["eyebrowType"] = eyebrowType;
  target["eyeType"] = eyeType;
  target["mouthType"] = mouthType;
  target["noseType"] = noseType;
  target["hairColor"] = hairColor;
  target["hairType"] = hairType;
}

ui::Json PlayerFaceParts::toJson() const {
  ui::Json out = ui::Json::object();
  writeInto(out);
  return out;
}

}  // namespace hf
