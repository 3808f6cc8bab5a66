#include "app/api/models/draft_shortlist_api.h"

#include <algorithm>

#include "app/api/models/endpoint_objects.h"
#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "app/utils/site_preferences.h"

namespace hf {

namespace {

constexpr const char* kPreferenceKey = "DraftShortlist";
constexpr std::size_t kShortlistSize = 3;

std::vector<std::string> firstDistinct(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  for (const std::string& id : ids) {
    if (out.size() == kShortlistSize) break;
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

std::optional<std::string> shortlistText(const AllPreferences& preferences) {
  for (const UserPreference& preference : preferences.settings) {
    if (preference.key == kPreferenceKey) return preference.additionalText;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The kept entries in the text's order (a new key is appended when saved, like the web's
// objects do).
ui::Json shortlistEntries(const std::optional<std::string>& text) {
  ui::Json entries = ui::Json::object();
  if (!text || text->empty()) return entries;
  const ui::Json decoded = ui::Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!decoded.is_object()) return entries;
  for (const auto& [key, value] : decoded.items()) {
    if (!value.is_array()) continue;
    if (!std::all_of(value.begin(), value.end(), isShortlistMember)) continue;
    entries[key] = value;
  }
  return entries;
}

}  // namespace

std::map<std::string, std::vector<std::string>> decodeDraftShortlist(
    const std::optional<std::string>& text) {
  std::map<std::string, std::vector<std::string>> shortlists;
  const ui::Json entries = shortlistEntries(text);
  for (const auto& [key, value] : entries.items()) {
    shortlists[key] = value.get<std::vector<std::string>>();
  }
  return shortlists;
}

ui::Future<std::vector<std::string>> DraftShortlistApi::getDraftShortlist(
    std::string teamId, std::string keyPart) const {
  ui::Future<AllPreferences> read = UserPreferencesApi().getAllPreferences();
  const AllPreferences preferences = co_await read;
  const auto shortlists = decodeDraftShortlist(shortlistText(preferences));
  const auto it = shortlists.find(teamId + ":" + keyPart);
  if (it == shortlists.end()) co_return std::vector<std::string>{};
  co_return firstDistinct(it->second);
}

ui::Future<void> DraftShortlistApi::saveDraftShortlist(std::string teamId, std::string keyPart,
                                                       std::vector<std::string> ids) const {
  ui::Future<AllPreferences> read = UserPreferencesApi().getAllPreferences();
  const AllPreferences preferences = co_await read;
  ui::Json shortlists = shortlistEntries(shortlistText(preferences));
  const std::string key = teamId + ":" + keyPart;
  const std::vector<std::string> kept = firstDistinct(ids);
  if (kept.empty()) {
    shortlists.erase(key);
  } else {
    shortlists[key] = kept;
  }
  const SetPreferenceRequest request{.key = kPreferenceKey, .value = "Text",
                                     .additionalText = shortlists.dump()};
  ui::Future<void> write = apiPost<void>("/userpreferences/SetPreference", request.toJson());
  co_await write;
}

}  // namespace hf
