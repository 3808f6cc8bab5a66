// The manager's phone push preferences as "/mobilepush/GetSettings" returns them: two server
// flags and an open preference map read through typed accessors. Changes build a new value
// whose map is a copy, so keys the client does not know travel back unchanged to
// "/mobilepush/SetSettings". Immutable value; any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

class MobilePushSettings {
 public:
  // Both flags false; the defaults the panel shows before the first read.
  MobilePushSettings();
  MobilePushSettings(bool available, bool supportsMissingLineupReminders, ui::Json preferences);

  // Throws ApiInvalidResponseError when `value` or its "preferences" is not an object.
  static MobilePushSettings fromJson(const ui::Json& value);

  bool available() const { return available_; }
  bool supportsMissingLineupReminders() const { return supportsMissingLineupReminders_; }
  // The whole map, as posted to "/mobilepush/SetSettings".
  const ui::Json& preferences() const { return *preferences_; }

  // Typed readings; a present value of the wrong type throws ApiInvalidResponseError.
  bool enabled() const;
  bool ownMatches() const;
  bool tacticReminders() const;
  int reminderMinutes() const;  // truncated; 30 when absent
  bool liveActivities() const;
  std::string matchUpdates() const;  // "Off", "Final", "Quarters", "Highlights", "PlayByPlay"
  std::vector<std::string> mutedCategories() const;
  // "saved-lineup-reminders" is muted: tactic reminders only for matches without a lineup.
  bool onlyMissingLineupReminders() const;

  // A copy whose map holds `value` under `key` (appended when new).
  MobilePushSettings withPreference(std::string_view key, ui::Json value) const;
  MobilePushSettings withOnlyMissingLineupReminders(bool only) const;

 private:
  bool flag(const char* key) const;

  bool available_ = false;
  bool supportsMissingLineupReminders_ = false;
  std::shared_ptr<const ui::Json> preferences_;
};

// The decoder of "/mobilepush/GetMatch": the answer object (its "following" is read by the
// match follow button). Throws ApiInvalidResponseError for anything but an object.
ui::Json decodeMobilePushMatch(const ui::Json& value);

}  // namespace hf
