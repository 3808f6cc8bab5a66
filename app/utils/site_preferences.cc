#include "app/utils/site_preferences.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "app/i18n/app_language.h"
#include "app/utils/home_dashboard_settings.h"
#include "app/utils/list_preferences.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed) {
    if (value == a) return true;
  }
  return false;
}

std::optional<std::string> textMember(const ui::Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool flagMember(const ui::Json& json, const char* key, bool fallback) {
  auto it = json.find(key);
  return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::vector<std::string> textListMember(const ui::Json& json, const char* key) {
  std::vector<std::string> out;
  auto it = json.find(key);
  if (it == json.end() || !it->is_array()) return out;
  for (const ui::Json& element : *it) {
    if (element.is_string()) out.push_back(element.get<std::string>());
  }
  return out;
}

std::string choiceMember(const ui::Json& json, const char* key, std::string fallback,
                         std::initializer_list<const char*> allowed) {
  std::optional<std::string> value = textMember(json, key);
  return value && oneOf(*value, allowed) ? *value : fallback;
}

bool isTextList(const ui::Json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const ui::Json& e) { return e.is_string(); });
}

std::vector<std::pair<std::string, std::string>> languageChoices() {
  std::vector<std::pair<std::string, std::string>> out;
  for (AppLanguage language : allAppLanguages()) {
    out.emplace_back(apiNameOf(language), tagOf(language));
  }
  return out;
}

SitePreferences legacyBase() {
  SitePreferences base;
  base.skin = "dark";
  base.portraitStyle = "classic";
  base.interfaceLayout = "modern";
  base.interfaceLevel = "veteran";
  return base;
}

}  // namespace

const std::vector<std::string>& SitePreferences::defaultHeadlineSources() {
  static const std::vector<std::string> sources = {"MyTeam",         "MyLeague",
                                                   "MyFriends",      "MyCompetitions",
                                                   "MyFollowedTeams", "GameWide"};
  return sources;
}

std::optional<std::vector<std::string>> parseHeadlineSources(const ui::Json& value) {
  if (!value.is_array()) return std::nullopt;
  const auto& known = SitePreferences::defaultHeadlineSources();
  std::set<std::string> seen;
  for (const ui::Json& element : value) {
    if (!element.is_string()) return std::nullopt;
    const std::string& source = element.get_ref<const std::string&>();
    if (std::find(known.begin(), known.end(), source) == known.end()) return std::nullopt;
    if (!seen.insert(source).second) return std::nullopt;
  }
  std::vector<std::string> out;
  for (const std::string& source : known) {
    if (seen.count(source) != 0) out.push_back(source);
  }
  return out;
}

SitePreferences SitePreferences::fromJson(const ui::Json& json) {
  SitePreferences out;
  if (!json.is_object()) return out;
  const bool legacy = json.contains("skin") || json.contains("portraitStyle") ||
                      json.contains("interfaceLayout") || json.contains("interfaceLevel") ||
                      json.contains("uiCustomization");
  if (std::optional<std::string> language = textMember(json, "language");
      language && languageForTag(*language)) {
    out.language = *language;
  }
  out.skin = choiceMember(json, "skin", "dark",
                          {"dark", "light", "red", "blue", "green", "black", "gray", "beige"});
  if (auto sidebar = json.find("sidebarOrder"); sidebar != json.end()) {
    out.sidebarSections = sidebarSectionOrder(*sidebar);
    out.sidebarItems = hf::sidebarItems(*sidebar);
  }
  out.portraitStyle =
      choiceMember(json, "portraitStyle", legacy ? "classic" : "modern", {"classic", "modern"});
  out.prefer3DScenes = flagMember(json, "prefer3DScenes", false);
  out.soundEffectsEnabled = flagMember(json, "soundEffectsEnabled", true);
  if (auto volume = json.find("matchViewerVolume");
      volume != json.end() && volume->is_number() && std::isfinite(volume->get<double>())) {
    out.matchViewerVolume =
        static_cast<int>(std::floor(std::clamp(volume->get<double>(), 1.0, 100.0) + 0.5));
  }
  out.matchViewerHiddenEventTypes = textListMember(json, "matchViewerHiddenEventTypes");
  out.dismissedTips = textListMember(json, "dismissedTips");
  out.showMatchCoachFizz = flagMember(json, "showMatchCoachFizz", true);
  out.hideGameScores = flagMember(json, "hideGameScores", true);
  out.matchViewerCourtHidden = flagMember(json, "matchViewerCourtHidden", false);
  out.matchViewerSettings = textMember(json, "matchViewerSettings").value_or("");
  out.showBidConfirmation = flagMember(json, "showBidConfirmation", true);
  out.showActiveBids = flagMember(json, "showActiveBids", true);
  out.showPlayerNicknames = flagMember(json, "showPlayerNicknames", true);
  out.numberedSkillLevels = flagMember(json, "numberedSkillLevels", true);
  out.showDesktopCalendarBar = flagMember(json, "showDesktopCalendarBar", false);
  out.showFizzLauncher = flagMember(json, "showFizzLauncher", true);
  if (auto autosave = json.find("tacticAutosave");
      autosave != json.end() && autosave->is_boolean()) {
    out.tacticAutosave = autosave->get<bool>();
  }
  if (auto sources = json.find("headlineSources"); sources != json.end()) {
    out.headlineSources = parseHeadlineSources(*sources).value_or(defaultHeadlineSources());
  }
  out.acceptPrivateLeagueInvites = flagMember(json, "acceptPrivateLeagueInvites", true);
  out.showCoachFizz = flagMember(json, "showCoachFizz", true);
  out.showOnLiveMap = flagMember(json, "showOnLiveMap", true);
  out.interfaceLevel = choiceMember(json, "interfaceLevel", legacy ? "veteran" : "allstar",
                                    {"rookie", "veteran", "allstar"});
  out.interfaceLayout = choiceMember(json, "interfaceLayout", "modern", {"modern", "classic"});
  out.uiCustomization = textMember(json, "uiCustomization").value_or("");
  if (std::optional<std::string> lists = textMember(json, "listPreferences")) {
    out.listPreferences = ListPreferences::decode(*lists).encode();
  }
  if (std::optional<std::string> dashboard = textMember(json, "homeDashboard");
      dashboard && !dashboard->empty()) {
    out.homeDashboard = HomeDashboardSettings::decode(*dashboard).encode();
  }
  out.cardSize = choiceMember(json, "cardSize", "medium", {"small", "medium", "large"});
  out.heightUnit = choiceMember(json, "heightUnit", "auto", {"auto", "metric", "imperial"});
  return out;
}

ui::Json SitePreferences::toJson() const {
  ui::Json json = ui::Json::object();
  json["language"] = language;
  json["skin"] = skin;
  json["sidebarOrder"] = encodeSidebarOrder(sidebarSections, this->sidebarItems);
  json["portraitStyle"] = portraitStyle;
  json["prefer3DScenes"] = prefer3DScenes;
  json["soundEffectsEnabled"] = soundEffectsEnabled;
  json["matchViewerVolume"] = matchViewerVolume;
  json["matchViewerHiddenEventTypes"] = matchViewerHiddenEventTypes;
  json["dismissedTips"] = dismissedTips;
  json["showMatchCoachFizz"] = showMatchCoachFizz;
  json["hideGameScores"] = hideGameScores;
  json["matchViewerCourtHidden"] = matchViewerCourtHidden;
  json["matchViewerSettings"] = matchViewerSettings;
  json["showBidConfirmation"] = showBidConfirmation;
  json["showActiveBids"] = showActiveBids;
  json["showPlayerNicknames"] = showPlayerNicknames;
  json["numberedSkillLevels"] = numberedSkillLevels;
  json["showDesktopCalendarBar"] = showDesktopCalendarBar;
  json["showFizzLauncher"] = showFizzLauncher;
  json["tacticAutosave"] = tacticAutosave ? ui::Json(*tacticAutosave) : ui::Json(nullptr);
  json["headlineSources"] = headlineSources;
  json["acceptPrivateLeagueInvites"] = acceptPrivateLeagueInvites;
  json["showCoachFizz"] = showCoachFizz;
  json["showOnLiveMap"] = showOnLiveMap;
  json["interfaceLevel"] = interfaceLevel;
  json["interfaceLayout"] = interfaceLayout;
  json["uiCustomization"] = uiCustomization;
  json["listPreferences"] = listPreferences;
  json["homeDashboard"] = homeDashboard;
  json["cardSize"] = cardSize;
  json["heightUnit"] = heightUnit;
  return json;
}

SitePreferences SitePreferences::withField(std::string_view field, const ui::Json& value) const {
  ui::Json json = toJson();
  const std::string key(field);
  if (!json.contains(key)) return *this;
  json[key] = value;
  return fromJson(json);
}

bool SitePreferences::operator==(const SitePreferences& other) const {
  return toJson() == other.toJson();
}

UserPreference UserPreference::fromJson(const ui::Json& json) {
  UserPreference out;
  if (!json.is_object()) return out;
  out.key = textMember(json, "key").value_or("");
  out.value = textMember(json, "value").value_or("");
  out.additionalText = textMember(json, "additionalText");
  return out;
}

ui::Json UserPreference::toJson() const {
  return ui::Json{{"key", key},
                  {"value", value},
                  {"additionalText", additionalText ? ui::Json(*additionalText) : ui::Json()}};
}

AllPreferences AllPreferences::fromJson(const ui::Json& json) {
  AllPreferences out;
  if (!json.is_object()) return out;
  auto settings = json.find("settings");
  if (settings == json.end() || !settings->is_array()) return out;
  for (const ui::Json& element : *settings) out.settings.push_back(UserPreference::fromJson(element));
  return out;
}

ui::Json AllPreferences::toJson() const {
  ui::Json list = ui::Json::array();
  for (const UserPreference& p : settings) list.push_back(p.toJson());
  return ui::Json{{"settings", std::move(list)}};
}

ui::Json SetPreferenceRequest::toJson() const {
  return ui::Json{{"key", key},
                  {"value", value},
                  {"additionalText", additionalText ? ui::Json(*additionalText) : ui::Json()}};
}

const std::vector<PreferenceDefinition>& preferenceDefinitions() {
  using K = PreferenceKind;
  static const std::vector<PreferenceDefinition> definitions = {
      {"ListPreferences", "listPreferences", K::text, {}, std::nullopt},
      {"HomeDashboard", "homeDashboard", K::text, {}, std::nullopt},
      {"UiCustomization", "uiCustomization", K::text, {}, std::nullopt},
      {"SidebarOrder", "sidebarOrder", K::text, {}, std::nullopt},
      {"MatchViewerSettings", "matchViewerSettings", K::text, {}, std::nullopt},
      {"DefaultLanguage", "language", K::choice, languageChoices(), std::nullopt},
      {"SiteSkin", "skin", K::choice,
       {{"Dark", "dark"}, {"Light", "light"}, {"Red", "red"}, {"Blue", "blue"},
        {"Green", "green"}, {"Black", "black"}, {"Gray", "gray"}, {"Beige", "beige"}},
       std::nullopt},
      {"TacticAutosave", "tacticAutosave", K::flag, {}, std::nullopt},
      {"PortraitStyle", "portraitStyle", K::choice,
       {{"Classic", "classic"}, {"Modern", "modern"}}, std::nullopt},
      {"Scenes3D", "prefer3DScenes", K::flag, {}, std::nullopt},
      {"SoundEffects", "soundEffectsEnabled", K::flag, {}, std::nullopt},
      {"ShowBidConfirmationButton", "showBidConfirmation", K::flag, {}, std::nullopt},
      {"ShowActiveBids", "showActiveBids", K::flag, {}, std::nullopt},
      {"ShowPlayerNicknames", "showPlayerNicknames", K::flag, {}, std::nullopt},
      {"NumberedLevels", "numberedSkillLevels", K::flag, {}, std::nullopt},
      {"ShowDesktopCalendarBar", "showDesktopCalendarBar", K::flag, {}, std::nullopt},
      {"HeadlineSources", "headlineSources", K::text, {}, std::nullopt},
      {"AcceptPrivateLeagueInvites", "acceptPrivateLeagueInvites", K::flag, {}, std::nullopt},
      {"ShowCoachFizz", "showCoachFizz", K::flag, {}, std::nullopt},
      {"ShowOnLiveMap", "showOnLiveMap", K::flag, {}, std::nullopt},
      {"HiddenMatchEventTypes", "matchViewerHiddenEventTypes", K::text, {}, std::nullopt},
      {"DismissedTips", "dismissedTips", K::text, {}, std::nullopt},
      {"HideGameScores", "hideGameScores", K::flag, {}, std::nullopt},
      {"ShowMatchCoachFizz", "showMatchCoachFizz", K::flag, {}, std::nullopt},
      {"InterfaceLevel", "interfaceLevel", K::choice,
       {{"Rookie", "rookie"}, {"Veteran", "veteran"}, {"AllStar", "allstar"}}, std::nullopt},
      {"CardSize", "cardSize", K::choice,
       {{"Small", "small"}, {"Medium", "medium"}, {"Large", "large"}}, std::nullopt},
      {"HeightUnit", "heightUnit", K::choice,
       {{"Auto", "auto"}, {"Metric", "metric"}, {"Imperial", "imperial"}}, std::nullopt},
      {"InterfaceLayout", "interfaceLayout", K::choice,
       {{"Classic", "classic"}, {"Modern", "modern"}}, std::string("modern")},
  };
  return definitions;
}

const PreferenceDefinition* preferenceDefinition(std::string_view serverKey) {
  for (const PreferenceDefinition& d : preferenceDefinitions()) {
    if (d.serverKey == serverKey) return &d;
  }
  return nullptr;
}

ServerPreferenceValue serverValueFor(const PreferenceDefinition& definition,
                                     const ui::Json& localValue) {
  switch (definition.kind) {
    case PreferenceKind::flag:
      return {localValue == true ? "Enabled" : "Disabled", std::nullopt};
    case PreferenceKind::choice:
      for (const auto& [server, local] : definition.choices) {
        if (localValue == local) return {server, std::nullopt};
      }
      return {"", std::nullopt};
    case PreferenceKind::text:
      break;
  }
  const std::string& field = definition.field;
  const std::string text = localValue.is_string() ? localValue.get<std::string>() : "";
  std::string content;
  if (field == "headlineSources") {
    std::optional<std::vector<std::string>> sources = parseHeadlineSources(localValue);
    if (!sources) throw std::invalid_argument("Invalid headline sources");
    content = ui::jsonEncode(ui::Json(*sources));
  } else if (field == "listPreferences") {
    content = ListPreferences::decode(text).encode();
  } else if (field == "homeDashboard") {
    content = HomeDashboardSettings::decode(text).encode();
  } else if (field == "sidebarOrder") {
    content = ui::jsonEncode(
        encodeSidebarOrder(sidebarSectionOrder(localValue), sidebarItems(localValue)));
  } else if (field == "matchViewerHiddenEventTypes" || field == "dismissedTips") {
    content = localValue.is_array() ? ui::jsonEncode(localValue) : "[]";
  } else {
    content = text;
  }
  return {"Text", std::move(content)};
}

ui::Json localValueFromServer(const PreferenceDefinition& definition,
                              const UserPreference& preference, const SitePreferences& current) {
  const std::string& field = definition.field;
  const ui::Json currentValue = current.toJson()[field];
  switch (definition.kind) {
    case PreferenceKind::flag:
      return preference.value == "Enabled";
    case PreferenceKind::choice:
      for (const auto& [server, local] : definition.choices) {
        if (preference.value == server) return local;
      }
      if (definition.fallback) return *definition.fallback;
      return currentValue;
    case PreferenceKind::text:
      break;
  }
  const std::optional<std::string>& text = preference.additionalText;
  if (field == "headlineSources") {
    std::optional<ui::Json> decoded = ui::tryJsonDecode(text.value_or("null"));
    std::optional<std::vector<std::string>> sources =
        decoded ? parseHeadlineSources(*decoded) : std::nullopt;
    return sources.value_or(SitePreferences::defaultHeadlineSources());
  }
  if (field == "listPreferences") return ListPreferences::decode(text.value_or("{}")).encode();
  if (field == "homeDashboard") return HomeDashboardSettings::decode(text.value_or("")).encode();
  if (field == "sidebarOrder") {
    std::optional<ui::Json> decoded = ui::tryJsonDecode(text.value_or("[]"));
    if (!decoded) return encodeSidebarOrder(defaultSidebarSections(), {});
    return encodeSidebarOrder(sidebarSectionOrder(*decoded), sidebarItems(*decoded));
  }
  if (field == "matchViewerHiddenEventTypes" || field == "dismissedTips") {
    std::optional<ui::Json> decoded = ui::tryJsonDecode(text.value_or("[]"));
    return decoded && isTextList(*decoded) ? *decoded : currentValue;
  }
  return text.value_or("");
}

PreferenceReconcileResult reconcileUserPreferences(const PreferenceReconcileInput& input) {
  std::map<std::string, const UserPreference*> server;
  for (const UserPreference& p : input.server) server[p.key] = &p;
  auto has = [&server](const char* key) { return server.count(key) != 0; };
  auto uiCustomization = server.find("UiCustomization");
  const bool serverKnowsInterface =
      has("InterfaceLayout") || has("InterfaceLevel") ||
      (uiCustomization != server.end() &&
       !uiCustomization->second->additionalText.value_or("").empty());

  PreferenceReconcileResult result;
  result.interfaceChoiceKnown = serverKnowsInterface || input.interfaceEditedLocally;
  const SitePreferences base = serverKnowsInterface ? legacyBase() : SitePreferences();
  const ui::Json baseJson = base.toJson();
  const SitePreferences defaults;
  SitePreferences& record = result.record;
  record = input.current;

  auto upload = [&result](const PreferenceDefinition& d, const ui::Json& value) {
    ServerPreferenceValue form = serverValueFor(d, value);
    result.steps.push_back({.request = {d.serverKey, form.value, form.additionalText}});
  };

  for (const PreferenceDefinition& d : preferenceDefinitions()) {
    const std::string& key = d.serverKey;
    if (input.skippedKeys.count(key) != 0) continue;
    if (auto it = server.find(key); it != server.end()) {
      record = record.withField(d.field, localValueFromServer(d, *it->second, record));
      continue;
    }
    const bool interfaceKey = key == "SiteSkin" || key == "PortraitStyle" ||
                              key == "InterfaceLayout" || key == "InterfaceLevel";
    std::optional<ui::Json> uploadValue;
    if (key == "HeadlineSources") {
      record.headlineSources = SitePreferences::defaultHeadlineSources();
    } else if (key == "HomeDashboard" && record.homeDashboard.empty()) {
    } else if (key == "ListPreferences") {
      record.listPreferences = "{}";
    } else if (key == "SidebarOrder") {
      record.sidebarSections = defaultSidebarSections();
      record.sidebarItems.clear();
    } else if (interfaceKey && !serverKnowsInterface) {
      record = record.withField(d.field, defaults.toJson()[d.field]);
    } else if (key == "TacticAutosave") {
      record.tacticAutosave.reset();
    } else if (key == "InterfaceLayout") {
      record.interfaceLayout = "modern";
    } else if (key == "UiCustomization") {
      record.uiCustomization.clear();
    } else if (key == "MatchViewerSettings" && record.matchViewerSettings.empty()) {
      const std::string legacy = input.legacyMatchViewerAppearance.value_or("");
      if (!legacy.empty()) uploadValue = legacy;
    } else if (key == "ShowOnLiveMap") {
      record.showOnLiveMap = true;
    } else if (key == "DismissedTips") {
      record.dismissedTips.clear();
    } else if (key == "HideGameScores") {
      record.hideGameScores = true;
      if (input.legacyHideGameScores == "true" || input.legacyHideGameScores == "false") {
        result.steps.push_back({.kind = PreferenceSyncStep::Kind::migrateScoreProtection,
                                .hideGameScores = *input.legacyHideGameScores == "true"});
      }
    } else if (interfaceKey) {
      uploadValue = baseJson[d.field];
    } else {
      uploadValue = record.toJson()[d.field];
    }
    if (uploadValue) {
      record = record.withField(d.field, *uploadValue);
      upload(d, record.toJson()[d.field]);
    }
  }

  const bool hasInterfaceKey = has("SiteSkin") || has("InterfaceLayout") ||
                               has("PortraitStyle") || has("InterfaceLevel");
  if (!has("UiCustomization") && hasInterfaceKey && serverKnowsInterface &&
      input.skippedKeys.count("UiCustomization") == 0 && input.deriveUiCustomization) {
    record.uiCustomization = input.deriveUiCustomization(record);
    result.steps.push_back({.request = {"UiCustomization", "Text", record.uiCustomization}});
  }
  return result;
}

const std::string& PreferenceSyncStep::key() const {
  static const std::string kHideGameScores = "HideGameScores";
  return kind == Kind::migrateScoreProtection ? kHideGameScores : request.key;
}

}  // namespace hf
