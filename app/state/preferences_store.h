// The holder of the site-wide user settings (the SitePreferences record of app/utils) stored as one JSON
// text under "hf.settings.preferences", held by the process-wide PreferencesStore, and
// mirrored key by key to the game server ("/userpreferences/SetPreference", chained so the
// writes land in the order they were made) and merged back after each sign-in
// ("/userpreferences/GetAllPreferences"). Account-bound settings are reset when a session
// ends; device-only settings (language, skin, sound, scenes, switches) survive.
// Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/utils/site_preferences.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

class KeyValueStore;

inline constexpr const char kSitePreferencesKey[] = "hf.settings.preferences";
inline constexpr const char kLegacyHomeDashboardKey[] = "hf.home.dashboard.v1";

// The one holder of the current preferences. Loads the stored text at creation, merges
// saves made before the load into it, writes every later save behind the previous one
// (failures swallowed), and tells its listeners of every save.
class PreferencesStore {
 public:
  using Listener = std::function<void(const SitePreferences&)>;

  // `store` null: the process-wide preferences store.
  explicit PreferencesStore(KeyValueStore* store = nullptr);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // The process-wide store, created on first use.
  static PreferencesStore& instance();
  // Replaces the process-wide store (tests); returns the previous one.
  static std::unique_ptr<PreferencesStore> install(std::unique_ptr<PreferencesStore> store);

  const SitePreferences& preferences() const { return preferences_; }
  bool loaded() const { return loaded_; }
  // Completes when the load is over (whether it succeeded or not).
  ui::Future<void> ready() const { return ready_; }
  // The chain of local writes (completes after the last queued write).
  ui::Future<void> writes() const { return writeQueue_; }

  void save(SitePreferences next);
  // Returns the remover.
  std::function<void()> addListener(Listener listener);

 private:
  ui::Future<void> load();
  void enqueueWrite(const SitePreferences& value);
  void notify();

  KeyValueStore* store_;
  SitePreferences preferences_;
  bool loaded_ = false;
  ui::Future<void> ready_;
  std::unique_ptr<ui::Json> pendingEdits_;  // client key -> value saved before the load
  ui::Future<void> writeQueue_ = ui::Future<void>::value();
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Listener>>> listeners_;
  std::uint64_t nextListenerId_ = 0;
};

const SitePreferences& currentSitePreferences();
void saveSitePreferences(SitePreferences next);

// ---- Server mirror -------------------------------------------------------------------------

// Sends one preference (the write routine).
using PreferenceSender = std::function<ui::Future<void>(SetPreferenceRequest)>;
// Replaces the sender (tests); empty restores "/userpreferences/SetPreference" via apiPost.
PreferenceSender setPreferenceSender(PreferenceSender sender);

// A local edit of `serverKey`: applied locally at once (or, with `optimistic` false, after the
// server accepted it), then sent behind every earlier mirror request. The key stays pending
// until its latest edit's request finished. Fails (before anything is recorded) for an
// invalid value; the returned future fails when the server refused the request.
ui::Future<void> writePreference(std::string serverKey, ui::Json clientValue, bool optimistic = true);
// writePreference without waiting; failures are swallowed.
void storePreferenceSection(std::string serverKey, ui::Json clientValue);
bool isPreferencePending(const std::string& serverKey);
// The chain of mirror requests (completes after the last queued request).
ui::Future<void> preferenceMirrorQueue();

// Merges the server copy after a sign-in: every known server key that is neither pending nor
// edited since the merge began replaces the local value. Waits for the store's load first.
// A read failure is passed on.
ui::Future<void> hydrateUserPreferences(ui::Future<std::optional<std::string>> userId);

// Ends the session's bookkeeping and resets the account-bound preferences.
void resetSessionPreferences();

// ---- Providers -----------------------------------------------------------------------------

class PreferencesNotifier : public ui::Notifier<SitePreferences> {
 public:
  SitePreferences build() override;
};
extern const ui::NotifierProvider<PreferencesNotifier> preferencesProvider;

class PreferencesHydratedNotifier : public ui::Notifier<bool> {
 public:
  bool build() override;
};
extern const ui::NotifierProvider<PreferencesHydratedNotifier> preferencesHydratedProvider;

extern const ui::Provider<bool> prefer3DScenesProvider;
// 3-D scenes are switched off for every user for now.
extern const ui::Provider<bool> gated3DScenesEnabledProvider;
extern const ui::Provider<bool> soundEffectsEnabledProvider;

}  // namespace hf
