#include "app/api/models/match_motion.h"

#include <cstdint>
#include <string>

#include "app/api/models/model_json_private.h"
#include "app/api/models/model_read_error.h"

namespace hf {

using namespace model_json;

namespace {

constexpr std::int64_t kMaxSafeInteger = 9007199254740991;  // 2^53 - 1
constexpr double kTicksPerSecond = 10000;
constexpr double kMillimetresPerMetre = 1000;

[[noreturn]] void fail(const char* message, std::string path) {
  throw ModelReadError(message, std::move(path));
}

std::string framePath(std::size_t frame) { return "frames[" + std::to_string(frame) + "]"; }
std::string itemPath(std::size_t frame, std::size_t item) {
  return framePath(frame) + "[" + std::to_string(item) + "]";
}

// Adds the integer difference `delta` to `sum`, enforcing the safe-integer limits.
void addDelta(const ui::Json& delta, std::int64_t& sum, std::size_t frame, std::size_t item) {
  std::int64_t step = 0;
  if (delta.is_number_unsigned()) {
    const auto value = delta.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(kMaxSafeInteger)) {
      fail("Invalid motion delta", itemPath(frame, item));
    }
    step = static_cast<std::int64_t>(value);
  } else if (delta.is_number_integer()) {
    step = delta.get<std::int64_t>();
    if (step > kMaxSafeInteger || step < -kMaxSafeInteger) {
      fail("Invalid motion delta", itemPath(frame, item));
    }
  } else {
    // Reals (also 10.0), texts, booleans, null, lists and objects.
    fail("Invalid motion delta", itemPath(frame, item));
  }
  sum += step;  // both within 2^53: no overflow of 64 bits
  if (sum > kMaxSafeInteger || sum < -kMaxSafeInteger) {
    fail("Motion delta overflow", itemPath(frame, item));
  }
}

// The frames of a compact motion object; throws for anything but {"encoding": "delta-v1",
// "frames": [...]}.
const ui::Json::array_t& compactFrames(const ui::Json& motion) {
  const ui::Json& encoding = jsonField(motion, "encoding");
  const ui::Json& frames = jsonField(motion, "frames");
  if (!encoding.is_string() || encoding.get_ref<const std::string&>() != "delta-v1" ||
      !frames.is_array()) {
    fail("Unsupported match motion encoding", "$");
  }
  return frames.get_ref<const ui::Json::array_t&>();
}

const ui::Json::array_t& frameItems(const ui::Json& frame, std::size_t width, std::size_t index) {
  if (!frame.is_array() || frame.size() != width) fail("Invalid motion frame width", framePath(index));
  return frame.get_ref<const ui::Json::array_t&>();
}

std::vector<MatchChunkKeyframe> decodePersonFrames(const ui::Json::array_t& frames) {
  std::vector<MatchChunkKeyframe> keyframes;
  keyframes.reserve(frames.size());
  std::int64_t t = 0, x = 0, y = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ui::Json::array_t& f = frameItems(frames[i], 4, i);
    addDelta(f[0], t, i, 0);
    addDelta(f[1], x, i, 1);
    addDelta(f[2], y, i, 2);
    if (!f[3].is_string()) fail("Invalid motion state", itemPath(i, 3));
    keyframes.push_back({
        .t = static_cast<double>(t) / kTicksPerSecond,
        .x = static_cast<double>(x) / kMillimetresPerMetre,
        .y = static_cast<double>(y) / kMillimetresPerMetre,
        .tag = f[3].get_ref<const std::string&>(),
    });
  }
  return keyframes;
}

std::vector<MatchChunkBallKeyframe> decodeBallFrames(const ui::Json::array_t& frames) {
  std::vector<MatchChunkBallKeyframe> keyframes;
  keyframes.reserve(frames.size());
  std::int64_t t = 0, x = 0, y = 0, z = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ui::Json::array_t& f = frameItems(frames[i], 6, i);
    addDelta(f[0], t, i, 0);
    addDelta(f[1], x, i, 1);
    addDelta(f[2], y, i, 2);
    addDelta(f[3], z, i, 3);
    if (!f[4].is_string()) fail("Invalid motion state", itemPath(i, 4));
    if (!f[5].is_null() && !f[5].is_string()) fail("Invalid motion state", itemPath(i, 5));
    MatchChunkBallKeyframe& k = keyframes.emplace_back();
    k.t = static_cast<double>(t) / kTicksPerSecond;
    k.x = static_cast<double>(x) / kMillimetresPerMetre;
    k.y = static_cast<double>(y) / kMillimetresPerMetre;
    k.z = static_cast<double>(z) / kMillimetresPerMetre;
    k.state = f[4].get_ref<const std::string&>();
    if (f[5].is_string()) k.holderId = f[5].get_ref<const std::string&>();
  }
  return keyframes;
}

}  // namespace

MatchChunkKeyframe MatchChunkKeyframe::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.t = num(m, "t"), .x = num(m, "x"), .y = num(m, "y"), .tag = str(m, "tag")};
}

ui::Json MatchChunkKeyframe::toJson() const {
  return {{"t", t}, {"x", x}, {"y", y}, {"tag", tag}};
}

MatchChunkBallKeyframe MatchChunkBallKeyframe::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .t = num(m, "t"),
      .x = num(m, "x"),
      .y = num(m, "y"),
      .z = num(m, "z"),
      .state = str(m, "state"),
      .holderId = strOrNull(m, "holderId"),
  };
}

ui::Json MatchChunkBallKeyframe::toJson() const {
  return {{"t", t},         {"x", x},         {"y", y},
          {"z", z},         {"state", state}, {"holderId", orNull(holderId)}};
}

std::vector<MatchChunkKeyframe> readPersonMotion(const ui::Json& value) {
  if (value.is_object()) return decodePersonFrames(compactFrames(value));
  return jsonList(value, MatchChunkKeyframe::fromJson);
}

std::vector<MatchChunkBallKeyframe> readBallMotion(const ui::Json& value) {
  if (value.is_object()) return decodeBallFrames(compactFrames(value));
  return jsonList(value, MatchChunkBallKeyframe::fromJson);
}

MatchChunkPlayerTrack MatchChunkPlayerTrack::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  MatchChunkPlayerTrack track{.playerId = str(m, "playerId"), .teamIndex = num(m, "teamIndex")};
  try {
    track.keyframes = readPersonMotion(jsonField(m, "keyframes"));
  } catch (const ModelReadError& error) {
    throw error.withPrefix("keyframes");
  }
  return track;
}

ui::Json MatchChunkPlayerTrack::toJson() const {
  return {{"playerId", playerId}, {"teamIndex", teamIndex}, {"keyframes", listJson(keyframes)}};
}

}  // namespace hf
