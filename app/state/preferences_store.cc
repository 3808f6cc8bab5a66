#include "app/state/preferences_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "app/api/read_post.h"
#include "app/config/storage.h"
#include "app/utils/home_dashboard_settings.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

using ui::Json;

// ---- Store ---------------------------------------------------------------------------------

namespace {
std::unique_ptr<PreferencesStore>& storeSlot() {
  static std::unique_ptr<PreferencesStore> slot;
  return slot;
}
}  // namespace

PreferencesStore::PreferencesStore(KeyValueStore* store)
    : store_(store ? store : &sharedPreferencesStore()),
      pendingEdits_(std::make_unique<ui::Json>(ui::Json::object())) {
  ready_ = load();
  ready_.ignore();
}

PreferencesStore::~PreferencesStore() = default;

PreferencesStore& PreferencesStore::instance() {
  auto& slot = storeSlot();
  if (!slot) slot = std::make_unique<PreferencesStore>();
  return *slot;
}

std::unique_ptr<PreferencesStore> PreferencesStore::install(std::unique_ptr<PreferencesStore> store) {
  return std::exchange(storeSlot(), std::move(store));
}

ui::Future<void> PreferencesStore::load() {
  SitePreferences loaded;
  try {
    const std::optional<std::string> stored = co_await store_->getString(kSitePreferencesKey);
    const std::optional<std::string> legacy = co_await store_->getString(kLegacyHomeDashboardKey);
    Json decoded;
    bool hasDashboard = false;
    if (stored && !stored->empty()) {
      try {
        decoded = ui::jsonDecode(*stored);
      } catch (...) {
        decoded = Json();
      }
    }
    if (decoded.is_object()) {
      loaded = SitePreferences::fromJson(decoded);
      hasDashboard = decoded.contains("homeDashboard");
    }
    if (legacy && !hasDashboard) loaded.homeDashboard = HomeDashboardSettings::decode(*legacy).encode();
  } catch (...) {
    loaded = SitePreferences();
  }
  const bool hadEdits = !pendingEdits_->empty();
  Json merged = loaded.toJson();
  for (const auto& [key, value] : pendingEdits_->items()) merged[key] = value;
  try {
    preferences_ = SitePreferences::fromJson(merged);
  } catch (...) {
    preferences_ = loaded;
  }
  *pendingEdits_ = Json::object();
  loaded_ = true;
  notify();
  if (hadEdits) enqueueWrite(preferences_);
}

void PreferencesStore::save(SitePreferences next) {
  const SitePreferences previous = std::exchange(preferences_, std::move(next));
  if (loaded_) {
    enqueueWrite(preferences_);
  } else {
    const Json before = previous.toJson();
    const Json after = preferences_.toJson();
    for (const auto& [key, value] : after.items()) {
      if (!before.contains(key) || before.at(key) != value) (*pendingEdits_)[key] = value;
    }
  }
  notify();
}

namespace {
// One write behind `previous`; neither failure reaches the queue.
ui::Future<void> chainedWrite(ui::Future<void> previous, KeyValueStore* store, std::string text) {
  try {
    co_await previous;
  } catch (...) {
  }
  try {
    co_await store->setString(kSitePreferencesKey, std::move(text));
  } catch (...) {
  }
}
}  // namespace

void PreferencesStore::enqueueWrite(const SitePreferences& value) {
  writeQueue_ = chainedWrite(writeQueue_, store_, ui::jsonEncode(value.toJson()));
  writeQueue_.ignore();
}

std::function<void()> PreferencesStore::addListener(Listener listener) {
  const std::uint64_t id = ++nextListenerId_;
  listeners_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
  return [this, id] {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  };
}

void PreferencesStore::notify() {
  const auto copy = listeners_;
  const SitePreferences value = preferences_;
  for (const auto& entry : copy) (*entry.second)(value);
}

const SitePreferences& currentSitePreferences() { return PreferencesStore::instance().preferences(); }
void saveSitePreferences(SitePreferences next) { PreferencesStore::instance().save(std::move(next)); }

}  // namespace hf
