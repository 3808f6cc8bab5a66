// The user's settings record, the table that maps the server's named preferences to its
// fields with the conversions both ways, and the pure reconciliation of a server pull with
// the local record. The preferences store, its write queue and the sync's guards live with
// the app state; this file holds only values and pure functions. Any thread.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/utils/sidebar_order.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct SitePreferences {
  std::string language = "en";
  std::string skin = "dark";
  std::vector<std::string> sidebarSections = defaultSidebarSections();
  SidebarItems sidebarItems;
  std::string portraitStyle = "modern";
  bool prefer3DScenes = false;
  bool soundEffectsEnabled = true;
  int matchViewerVolume = 100;
  std::vector<std::string> matchViewerHiddenEventTypes;
  std::vector<std::string> dismissedTips;
  bool showMatchCoachFizz = true;
  bool hideGameScores = true;
  bool matchViewerCourtHidden = false;
  std::string matchViewerSettings;
  bool showBidConfirmation = true;
  bool showActiveBids = true;
  bool showPlayerNicknames = true;
  bool numberedSkillLevels = true;
  bool showDesktopCalendarBar = false;
  bool showFizzLauncher = true;
  std::optional<bool> tacticAutosave;
  std::vector<std::string> headlineSources = defaultHeadlineSources();
  bool acceptPrivateLeagueInvites = true;
  bool showCoachFizz = true;
  bool showOnLiveMap = true;
  std::string interfaceLevel = "allstar";
  std::string interfaceLayout = "modern";
  std::string uiCustomization;
  std::string listPreferences = "{}";
  std::string homeDashboard;
  std::string cardSize = "medium";
  std::string heightUnit = "auto";

  // "MyTeam", "MyLeague", "MyFriends", "MyCompetitions", "MyFollowedTeams", "GameWide".
  static const std::vector<std::string>& defaultHeadlineSources();

  // Reads a stored map with the defaults and checks of every field; a map holding any of
  // "skin", "portraitStyle", "interfaceLayout", "interfaceLevel", "uiCustomization" is a
  // legacy record (portrait "classic" and level "veteran" by default). A non-object reads as
  // the defaults.
  static SitePreferences fromJson(const ui::Json& json);
  // Every field under its name, in declaration order ("sidebarOrder" as one encoded value).
  ui::Json toJson() const;
  // The record with the field named `field` replaced by `value` (through the JSON form, so
  // the read rules apply). An unknown field changes nothing.
  SitePreferences withField(std::string_view field, const ui::Json& value) const;

  // Compares the JSON forms.
  bool operator==(const SitePreferences& other) const;
};

// The valid sources in canonical order; nullopt for anything but a list of distinct known
// source texts.
std::optional<std::vector<std::string>> parseHeadlineSources(const ui::Json& value);

// One named preference of the server.
struct UserPreference {
  std::string key;
  std::string value;
  std::optional<std::string> additionalText;

  static UserPreference fromJson(const ui::Json& json);
  ui::Json toJson() const;
  bool operator==(const UserPreference&) const = default;
};

struct AllPreferences {
  std::vector<UserPreference> settings;
  static AllPreferences fromJson(const ui::Json& json);
  ui::Json toJson() const;
};

// The body of "/userpreferences/SetPreference".
struct SetPreferenceRequest {
  std::string key;
  std::string value;
  std::optional<std::string> additionalText;
  ui::Json toJson() const;
  bool operator==(const SetPreferenceRequest&) const = default;
};

enum class PreferenceKind { flag, choice, text };

struct PreferenceDefinition {
  std::string serverKey;
  std::string field;
  PreferenceKind kind = PreferenceKind::flag;
  // For choices: server value -> local value, in table order.
  std::vector<std::pair<std::string, std::string>> choices;
  std::optional<std::string> fallback;
};

// The 28 definitions in table order.
const std::vector<PreferenceDefinition>& preferenceDefinitions();
// The definition of a server key; null for keys without one ("LegacyTheme").
const PreferenceDefinition* preferenceDefinition(std::string_view serverKey);

// The server form of a local value (in its JSON form). Throws
// std::invalid_argument("Invalid headline sources") for an invalid headline source list.
struct ServerPreferenceValue {
  std::string value;
  std::optional<std::string> additionalText;
  bool operator==(const ServerPreferenceValue&) const = default;
};
ServerPreferenceValue serverValueFor(const PreferenceDefinition& definition,
                                     const ui::Json& localValue);
// The local value (JSON form of the field) of a server preference; `current` supplies the
// values kept when the server's value is unusable.
ui::Json localValueFromServer(const PreferenceDefinition& definition,
                              const UserPreference& preference, const SitePreferences& current);

// One step a pull queues: an upload of one preference, or the migration of the legacy score
// protection ("/userpreferences/MigrateLegacyScoreProtection" with {"hideGameScores"}).
struct PreferenceSyncStep {
  enum class Kind { setPreference, migrateScoreProtection };
  Kind kind = Kind::setPreference;
  SetPreferenceRequest request;  // setPreference
  bool hideGameScores = false;   // migrateScoreProtection
  bool operator==(const PreferenceSyncStep&) const = default;

  // The preference key the step concerns ("HideGameScores" for the migration).
  const std::string& key() const;
};

struct PreferenceReconcileInput {
  SitePreferences current;
  std::vector<UserPreference> server;
  // Keys that local edits own (pending, or edited since the pull began): left untouched.
  std::set<std::string> skippedKeys;
  // True when a local edit of "InterfaceLayout", "InterfaceLevel" or "UiCustomization" exists.
  bool interfaceEditedLocally = false;
  // The legacy local texts: the match viewer's appearance and the user's score protection.
  std::optional<std::string> legacyMatchViewerAppearance;
  std::optional<std::string> legacyHideGameScores;
  // The UI customisation text derived from a record (theme, complexity ...).
  std::function<std::string(const SitePreferences&)> deriveUiCustomization;
};

struct PreferenceReconcileResult {
  SitePreferences record;
  bool interfaceChoiceKnown = false;
  // In queue order; each step is guarded by the caller (generation, sequence, key state).
  std::vector<PreferenceSyncStep> steps;
};

// Reconciles the server's preferences with the local record: server values win for keys the
// server has; missing keys are reset, or taken from the local record and uploaded.
PreferenceReconcileResult reconcileUserPreferences(const PreferenceReconcileInput& input);

}  // namespace hf
