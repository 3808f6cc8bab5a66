// Motion of players, referees and the ball within a match chunk, and the reader of its two
// wire forms: a plain list of keyframe objects, or the compact "delta-v1" object
// {"encoding": "delta-v1", "frames": [[dt, dx, dy, tag], ...]} (ball frames
// [dt, dx, dy, dz, state, holderId]) whose integer differences count time in tenths of a
// millisecond and positions in millimetres. Once read, motion is held and written as keyframe
// lists only. Decoding runs once per released chunk on the loop thread and is kept free of
// intermediate JSON values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// One keyframe of a person: seconds on the broadcast timeline, metres from the court's centre.
struct MatchChunkKeyframe {
  double t = 0;
  double x = 0;
  double y = 0;
  std::string tag;

  static MatchChunkKeyframe fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "t", "x", "y", "tag"
};

// One keyframe of the ball; `state` is compared by the presentation with "Held", "Pass",
// "Shot" and "Loose" but carried as any text.
struct MatchChunkBallKeyframe {
  double t = 0;
  double x = 0;
  double y = 0;
  double z = 0;
  std::string state;
  std::optional<std::string> holderId;

  static MatchChunkBallKeyframe fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "t", "x", "y", "z", "state", "holderId"
};

// The motion of one person on court (a player, or a referee among a chunk's officials).
struct MatchChunkPlayerTrack {
  std::string playerId;
  double teamIndex = 0;
  std::vector<MatchChunkKeyframe> keyframes;

  // Throws ModelReadError (path under "keyframes") when the motion is compact and malformed.
  static MatchChunkPlayerTrack fromJson(const ui::Json& value);
  ui::Json toJson() const;  // "playerId", "teamIndex", "keyframes" as keyframe objects
};

// The motion readers. A JSON object must be the "delta-v1" form and decodes eagerly; any
// other list is read item by item with the keyframe reader (never refused); anything else
// gives no keyframes. A malformed compact motion throws ModelReadError with one of the
// messages "Unsupported match motion encoding", "Invalid motion frame width",
// "Invalid motion delta", "Motion delta overflow", "Invalid motion state" and a path
// relative to the motion value ("$", "frames[4]", "frames[4][1]").
std::vector<MatchChunkKeyframe> readPersonMotion(const ui::Json& value);
std::vector<MatchChunkBallKeyframe> readBallMotion(const ui::Json& value);

}  // namespace hf
