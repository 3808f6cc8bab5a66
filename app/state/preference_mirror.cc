// The server mirror of the site preferences and the preference providers.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "app/api/read_post.h"
#include "app/config/storage.h"
#include "app/state/preferences_store.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

namespace {

using ui::Json;

// Process-wide mirror bookkeeping.
struct Mirror {
  std::set<std::string> pendingEdits;
  std::map<std::string, std::uint64_t> editRevisions;
  std::uint64_t editCounter = 0;
  ui::Future<void> writeQueue = ui::Future<void>::value();
  std::uint64_t sessionGeneration = 0;
  std::uint64_t hydrationGeneration = 0;
  PreferenceSender sender;
};

Mirror& mirror() {
  static Mirror m;
  return m;
}

ui::Future<void> sendPreference(SetPreferenceRequest request) {
  if (mirror().sender) return mirror().sender(std::move(request));
  return apiPost<void>("/userpreferences/SetPreference", request.toJson());
}

void applyLocally(const std::string& clientKey, const Json& value) {
  PreferencesStore& store = PreferencesStore::instance();
  SitePreferences next;
  try {
    next = store.preferences().withField(clientKey, value);
  } catch (...) {
    return;
  }
  if (!(next == store.preferences())) store.save(std::move(next));
}

// The request behind every earlier one; the completion step runs either way.
ui::Future<void> queuedWrite(ui::Future<void> previous, SetPreferenceRequest request,
                             std::string clientKey, Json clientValue, bool applyAfter,
                             std::uint64_t session, std::uint64_t revision) {
  try {
    co_await previous;
  } catch (...) {
  }
  const std::string key = request.key;
  std::exception_ptr failure;
  try {
    co_await sendPreference(std::move(request));
  } catch (...) {
    failure = std::current_exception();
  }
  Mirror& m = mirror();
  if (m.sessionGeneration == session) {
    const auto it = m.editRevisions.find(key);
    if (it != m.editRevisions.end() && it->second == revision) m.pendingEdits.erase(key);
    if (!failure && applyAfter) applyLocally(clientKey, clientValue);
  }
  if (failure) std::rethrow_exception(failure);
}

ui::Future<void> swallowed(ui::Future<void> request) {
  try {
    co_await request;
  } catch (...) {
  }
}

}  // namespace

PreferenceSender setPreferenceSender(PreferenceSender sender) {
  return std::exchange(mirror().sender, std::move(sender));
}

ui::Future<void> writePreference(std::string serverKey, Json clientValue, bool optimistic) {
  const PreferenceDefinition* d = preferenceDefinition(serverKey);
  if (!d) return ui::Future<void>::value();
  ServerPreferenceValue encoded;
  try {
    encoded = serverValueFor(*d, clientValue);
  } catch (...) {
    return ui::Future<void>::error(std::current_exception());
  }
  Mirror& m = mirror();
  const std::uint64_t revision = ++m.editCounter;
  m.editRevisions[serverKey] = revision;
  m.pendingEdits.insert(serverKey);
  if (optimistic) applyLocally(d->field, clientValue);
  SetPreferenceRequest request{serverKey, encoded.value, encoded.additionalText};
  ui::Future<void> result = queuedWrite(m.writeQueue, std::move(request), d->field,
                                        std::move(clientValue), !optimistic,
                                        m.sessionGeneration, revision);
  result.ignore();
  m.writeQueue = swallowed(result);
  return result;
}

void storePreferenceSection(std::string serverKey, Json clientValue) {
  writePreference(std::move(serverKey), std::move(clientValue)).ignore();
}

bool isPreferencePending(const std::string& serverKey) {
  return mirror().pendingEdits.count(serverKey) != 0;
}

ui::Future<void> preferenceMirrorQueue() { return mirror().writeQueue; }

ui::Future<void> hydrateUserPreferences(ui::Future<std::optional<std::string>> userId) {
  Mirror& m = mirror();
  const std::uint64_t session = m.sessionGeneration;
  const std::uint64_t hydration = ++m.hydrationGeneration;
  const std::map<std::string, std::uint64_t> revisions = m.editRevisions;
  co_await PreferencesStore::instance().ready();
  const std::optional<std::string> id = co_await userId;
  if (!id || m.sessionGeneration != session) co_return;
  ui::Future<Json> read = readPost<Json>("/userpreferences/GetAllPreferences", nullptr, nullptr);
  const Json answer = co_await read;
  if (m.sessionGeneration != session || m.hydrationGeneration != hydration) co_return;
  const AllPreferences all = AllPreferences::fromJson(answer);
  PreferencesStore& current = PreferencesStore::instance();
  Json merged = current.preferences().toJson();
  for (const PreferenceDefinition& d : preferenceDefinitions()) {
    if (m.pendingEdits.count(d.serverKey)) continue;
    const auto before = revisions.find(d.serverKey);
    const auto now = m.editRevisions.find(d.serverKey);
    const bool editedSince = now != m.editRevisions.end() &&
                             (before == revisions.end() || before->second != now->second);
    if (editedSince) continue;
    const auto found = std::find_if(all.settings.begin(), all.settings.end(),
                                    [&d](const UserPreference& p) { return p.key == d.serverKey; });
    if (found == all.settings.end()) {
      if (d.serverKey == "HideGameScores") merged["hideGameScores"] = true;
      continue;
    }
    const Json value = localValueFromServer(d, *found, current.preferences());
    if (!value.is_null()) merged[d.field] = value;
  }
  SitePreferences next;
  try {
    next = SitePreferences::fromJson(merged);
  } catch (...) {
    co_return;
  }
  PreferencesStore& store = PreferencesStore::instance();
  if (!(next == store.preferences())) store.save(std::move(next));
}

namespace {

void clearHomeDashboard(SitePreferences& p) {
  if (p.homeDashboard.empty()) return;
  sharedPreferencesStore().remove(kLegacyHomeDashboardKey).ignore();
  p.homeDashboard.clear();
}

// Resets the account-bound fields; `onlyUnedited` skips keys with a revision.
void resetAccountFields(bool onlyUnedited, bool includeTips, bool includeInterface) {
  PreferencesStore& store = PreferencesStore::instance();
  SitePreferences p = store.preferences();
  const auto allowed = [&](const char* serverKey) {
    return !onlyUnedited || mirror().editRevisions.count(serverKey) == 0;
  };
  if (allowed("HeadlineSources")) p.headlineSources = SitePreferences::defaultHeadlineSources();
  if (allowed("HomeDashboard")) clearHomeDashboard(p);
  if (includeTips) p.dismissedTips.clear();
  if (allowed("ListPreferences")) p.listPreferences = "{}";
  if (allowed("MatchViewerSettings")) p.matchViewerSettings.clear();
  if (allowed("UiCustomization")) p.uiCustomization.clear();
  if (includeInterface) {
    if (allowed("InterfaceLayout")) p.interfaceLayout = "modern";
    if (allowed("InterfaceLevel")) p.interfaceLevel = "allstar";
  }
  if (!(p == store.preferences())) store.save(std::move(p));
}

}  // namespace

void resetSessionPreferences() {
  Mirror& m = mirror();
  ++m.sessionGeneration;
  ++m.hydrationGeneration;
  m.editRevisions.clear();
  m.pendingEdits.clear();
  m.writeQueue = ui::Future<void>::value();
  resetAccountFields(false, true, true);
  const std::uint64_t session = m.sessionGeneration;
  PreferencesStore::instance().ready().onComplete([session](const ui::Future<void>&) {
    if (mirror().sessionGeneration != session) return;
    resetAccountFields(true, false, true);
  });
}

// ---- Providers -----------------------------------------------------------------------------

SitePreferences PreferencesNotifier::build() {
  ui::Ref alive = ref;
  std::function<void()> remove = PreferencesStore::instance().addListener(
      [this, alive](const SitePreferences& next) {
        if (alive.mounted()) setState(next);
      });
  ref.onDispose(std::move(remove));
  return currentSitePreferences();
}

const ui::NotifierProvider<PreferencesNotifier> preferencesProvider({.name = "preferences"});

namespace {
bool preferencesHydrated = false;
std::optional<ui::Future<void>> watchedReady;
}  // namespace

bool PreferencesHydratedNotifier::build() {
  if (preferencesHydrated) return true;
  PreferencesStore& store = PreferencesStore::instance();
  if (store.loaded()) return true;
  ui::Future<void> ready = store.ready();
  if (!watchedReady || !(*watchedReady == ready)) {
    watchedReady = ready;
    ready.onComplete([ready](const ui::Future<void>&) {
      if (watchedReady && *watchedReady == ready) preferencesHydrated = true;
    });
  }
  ui::Ref alive = ref;
  ready.onComplete([this, alive](const ui::Future<void>&) {
    if (alive.mounted()) setState(true);
  });
  return false;
}

const ui::NotifierProvider<PreferencesHydratedNotifier> preferencesHydratedProvider(
    {.name = "preferencesHydrated"});

const ui::Provider<bool> prefer3DScenesProvider(
    [](ui::Ref& ref) {
      return ref.watch(preferencesProvider.select([](const SitePreferences& p) { return p.prefer3DScenes; }));
    },
    {.name = "prefer3DScenes"});
const ui::Provider<bool> gated3DScenesEnabledProvider([](ui::Ref&) { return false; },
                                                      {.name = "gated3DScenesEnabled"});
const ui::Provider<bool> soundEffectsEnabledProvider(
    [](ui::Ref& ref) {
      return ref.watch(
          preferencesProvider.select([](const SitePreferences& p) { return p.soundEffectsEnabled; }));
    },
    {.name = "soundEffectsEnabled"});

}  // namespace hf
