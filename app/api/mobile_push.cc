#include "app/api/mobile_push.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/api/errors.h"

namespace hf {
namespace {

constexpr const char* kSavedLineupReminders = "saved-lineup-reminders";

[[noreturn]] void typeError(std::string_view what, std::string_view expected) {
  throw ApiInvalidResponseError("Mobile push settings: " + std::string(what) + " is not " +
                                std::string(expected));
}

const ui::Json* member(const ui::Json& map, const char* key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &*found;
}

}  // namespace

MobilePushSettings::MobilePushSettings()
    : MobilePushSettings(false, false,
                         ui::Json{{"enabled", false},
                                  {"ownMatches", false},
                                  {"tacticReminders", true},
                                  {"reminderMinutes", 30},
                                  {"liveActivities", false},
                                  {"matchUpdates", "Final"},
                                  {"mutedCategories", {kSavedLineupReminders}}}) {}

MobilePushSettings::MobilePushSettings(bool available, bool supportsMissingLineupReminders,
                                       ui::Json preferences)
    : available_(available),
      supportsMissingLineupReminders_(supportsMissingLineupReminders),
      preferences_(std::make_shared<const ui::Json>(std::move(preferences))) {}

MobilePushSettings MobilePushSettings::fromJson(const ui::Json& value) {
  if (!value.is_object()) typeError("the answer", "an object");
  const ui::Json* preferences = member(value, "preferences");
  if (!preferences || !preferences->is_object()) typeError("\"preferences\"", "an object");
  const auto isTrue = [&](const char* key) {
    const ui::Json* v = member(value, key);
    return v && v->is_boolean() && v->get<bool>();
  };
  return {isTrue("available"), isTrue("supportsMissingLineupReminders"), *preferences};
}

bool MobilePushSettings::flag(const char* key) const {
  const ui::Json* v = member(*preferences_, key);
  return v && v->is_boolean() && v->get<bool>();
}

bool MobilePushSettings::enabled() const { return flag("enabled"); }
bool MobilePushSettings::ownMatches() const { return flag("ownMatches"); }
bool MobilePushSettings::tacticReminders() const { return flag("tacticReminders"); }
bool MobilePushSettings::liveActivities() const { return flag("liveActivities"); }

int MobilePushSettings::reminderMinutes() const {
  const ui::Json* v = member(*preferences_, "reminderMinutes");
  if (!v || v->is_null()) return 30;
  if (!v->is_number()) typeError("\"reminderMinutes\"", "a number");
  const double minutes = v->get<double>();
  if (!std::isfinite(minutes)) typeError("\"reminderMinutes\"", "a finite number");
  return static_cast<int>(std::clamp(std::trunc(minutes), -1e9, 1e9));
}

std::string MobilePushSettings::matchUpdates() const {
  const ui::Json* v = member(*preferences_, "matchUpdates");
  if (!v || v->is_null()) return "Final";
  if (!v->is_string()) typeError("\"matchUpdates\"", "a text");
  return v->get<std::string>();
}

std::vector<std::string> MobilePushSettings::mutedCategories() const {
  const ui::Json* v = member(*preferences_, "mutedCategories");
  if (!v || v->is_null()) return {};
  if (!v->is_array()) typeError("\"mutedCategories\"", "a list");
  std::vector<std::string> out;
  for (const ui::Json& item : *v) {
    if (!item.is_string()) typeError("a muted category", "a text");
    out.push_back(item.get<std::string>());
  }
  return out;
}

bool MobilePushSettings::onlyMissingLineupReminders() const {
  const std::vector<std::string> muted = mutedCategories();
  return std::find(muted.begin(), muted.end(), kSavedLineupReminders) != muted.end();
}

MobilePushSettings MobilePushSettings::withPreference(std::string_view key, ui::Json value) const {
  ui::Json preferences = *preferences_;
  preferences[std::string(key)] = std::move(value);
  return {available_, supportsMissingLineupReminders_, std::move(preferences)};
}

MobilePushSettings MobilePushSettings::withOnlyMissingLineupReminders(bool only) const {
  std::vector<std::string> muted;
  for (std::string& category : mutedCategories()) {
    if (std::find(muted.begin(), muted.end(), category) == muted.end()) muted.push_back(std::move(category));
  }
  muted.erase(std::remove(muted.begin(), muted.end(), kSavedLineupReminders), muted.end());
  if (only) muted.emplace_back(kSavedLineupReminders);
  return withPreference("mutedCategories", muted);
}

ui::Json decodeMobilePushMatch(const ui::Json& value) {
  if (!value.is_object()) typeError("the answer", "an object");
  return value;
}

}  // namespace hf
