#include "app/hooks/team_jersey_controller.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "app/state/team_profiles.h"
#include "app/utils/team_kind.h"

namespace hf {
namespace {

const char* sidePrefix(JerseySide side) { return side == JerseySide::home ? "home" : "away"; }

// A finite number, or a text holding one.
std::optional<double> numberOf(const ui::Json* value) {
  if (!value) return std::nullopt;
  double n = 0;
  if (value->is_number()) {
    n = value->get<double>();
  } else if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    char* end = nullptr;
    n = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(n)) return std::nullopt;
  return n;
}

const ui::Json* member(const ui::Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> nonEmptyText(const ui::Json& object, const char* key) {
  const ui::Json* value = member(object, key);
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<std::string> textOf(const ui::Json& object, const char* key) {
  const ui::Json* value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

ui::Json builtInBodyColors(const JerseyStyleRules& rules, const std::string& teamId,
                           JerseySide side, const ui::Json& jersey) {
  ui::Json colors = side == JerseySide::home
                        ? ui::Json{{"main", "#E8622A"}, {"secondary", "#161A20"}, {"tertiary", "#FFFFFF"}}
                        : ui::Json{{"main", "#12151B"}, {"secondary", "#E8622A"}, {"tertiary", "#FFFFFF"}};
  if (rules.localBodyColors) {
    if (const auto local = rules.localBodyColors(teamId, side); local && local->is_object()) {
      for (const char* key : {"main", "secondary", "tertiary"}) {
        if (auto text = nonEmptyText(*local, key)) colors[key] = *text;
      }
    }
  }
  const std::string prefix = sidePrefix(side);
  const std::pair<const char*, std::string> slots[] = {{"main", prefix + "MainColor"},
                                                       {"secondary", prefix + "SecondaryColor"},
                                                       {"tertiary", prefix + "TertiaryColor"}};
  for (const auto& [slot, key] : slots) {
    if (auto text = nonEmptyText(jersey, key.c_str())) colors[slot] = *text;
  }
  return colors;
}

int builtInDesign(const ui::Json& jersey, JerseySide side) {
  const ui::Json* away = side == JerseySide::away ? member(jersey, "awayDesign") : nullptr;
  const auto n = numberOf(away ? away : member(jersey, "design"));
  return n ? static_cast<int>(*n) : 0;
}

std::string builtInFont(std::optional<int> index) {
  const int i = index.value_or(14);
  if (i > 15) return "\"Arial Black\", \"Helvetica Neue\", Arial, sans-serif";
  return "\"Big Shoulders Display\", \"Arial Narrow\", Arial, sans-serif";
}

double designWeight(int design) {
  static const std::set<int> light = {6, 10, 11, 15, 20, 21, 22, 26, 27, 28, 31};
  static const std::set<int> half = {8, 9, 12, 13, 14, 16, 18, 19};
  if (design == 0) return 0;
  if (light.count(design)) return 0.1;
  if (half.count(design)) return 0.5;
  return 0.25;
}

struct Rgb {
  double r, g, b;
};

Rgb rgbOf(std::uint32_t c) {
  return {static_cast<double>((c >> 16) & 0xFF), static_cast<double>((c >> 8) & 0xFF),
          static_cast<double>(c & 0xFF)};
}

double redmean(const Rgb& a, const Rgb& b) {
  const double mean = (a.r + b.r) / 2;
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt((2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db);
}

Rgb effectiveColor(const CharacterTeamJersey& kit, const Rgb& main) {
  const auto secondary = parseKitColor(kit.secondary);
  if (!secondary) return main;
  const Rgb s = rgbOf(*secondary);
  const double w = designWeight(kit.design);
  return {main.r * (1 - w) + s.r * w, main.g * (1 - w) + s.g * w, main.b * (1 - w) + s.b * w};
}

struct JerseyEvents {
  std::map<std::string, std::int64_t> revisions;
  std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> listeners;
  std::uint64_t nextId = 0;
};

std::shared_ptr<JerseyEvents>& jerseyEvents() {
  static auto* events = new std::shared_ptr<JerseyEvents>(std::make_shared<JerseyEvents>());
  return *events;
}

ui::Future<std::optional<ManagedTeamInfoJersey>> loadTeamJersey(std::string teamId,
                                                                 bool national) {
  if (national) {
    ui::Future<NationalTeamInfo> read = getNationalTeamInfo(std::move(teamId));
    co_return (co_await std::move(read)).jersey;
  }
  ui::Future<ManagedTeamInfo> read = getManagedTeam(std::move(teamId));
  co_return (co_await std::move(read)).jersey;
}

}  // namespace

std::optional<std::uint32_t> parseKitColor(const std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  std::string full;
  if (digits.size() == 3) {
    for (char c : digits) full += std::string(2, c);
  } else {
    full = std::string(digits);
  }
  return static_cast<std::uint32_t>(std::stoul(full, nullptr, 16));
}

ui::Json CharacterTeamJersey::toJson() const {
  ui::Json out{{"main", main}, {"secondary", secondary}, {"tertiary", tertiary}, {"design", design}};
  if (classicColors) out["classicColors"] = *classicColors;
  if (patternScaleX) out["patternScaleX"] = *patternScaleX;
  if (patternScaleY) out["patternScaleY"] = *patternScaleY;
  if (frontArc) out["frontArc"] = *frontArc;
  if (backArc) out["backArc"] = *backArc;
  if (layers) out["layers"] = *layers;
  out["textColor"] = textColor;
  out["outlineColor"] = outlineColor ? ui::Json(*outlineColor) : ui::Json(nullptr);
  out["font"] = font;
  out["frontText"] = frontText;
  out["hasLogo"] = hasLogo;
  if (frontTextScale) out["frontTextScale"] = *frontTextScale;
  if (backTextScale) out["backTextScale"] = *backTextScale;
  if (numberScale) out["numberScale"] = *numberScale;
  return out;
}

bool CharacterTeamJersey::clashesWith(const CharacterTeamJersey& other) const {
  const auto mine = parseKitColor(main);
  const auto theirs = parseKitColor(other.main);
  if (!mine || !theirs) return true;
  const Rgb a = rgbOf(*mine), b = rgbOf(*theirs);
  if (redmean(a, b) < 160) return true;
  return redmean(effectiveColor(*this, a), effectiveColor(other, b)) < 160;
}

CharacterTeamJersey CharacterTeamJersey::plainVariant(const std::string& body,
                                                      const std::string& text) const {
  CharacterTeamJersey plain = *this;
  plain.main = plain.secondary = plain.tertiary = body;
  plain.outlineColor = body;
  plain.textColor = text;
  return plain;
}

ui::Json defaultJerseyExtras() {
  return ui::Json{{"frontArc", "none"},       {"backArc", "none"},     {"logoCrop", "none"},
                  {"logoRadius", 0},           {"logoScale", 100},      {"logoRotation", 0},
                  {"patternScaleX", 100},      {"patternScaleY", 100},  {"lockedFixed", ui::Json::array()},
                  {"layers", ui::Json::array()}};
}

double jerseyTextScale(std::optional<double> size, double maxSize) {
  if (!size || *size == 0 || !std::isfinite(*size)) return 1;
  return std::clamp(*size / 22, 0.6, std::max(0.6, maxSize / 22));
}

TeamJerseyAppearance buildTeamJerseyAppearance(const std::string& teamId, JerseySide side,
                                               const ManagedTeamInfoJersey& source,
                                               const JerseyStyleRules& rules) {
  const ui::Json map = source.toJson();
  const bool away = side == JerseySide::away;
  CharacterTeamJersey kit;

  const ui::Json colors = rules.bodyColors ? rules.bodyColors(teamId, side, map)
                                           : builtInBodyColors(rules, teamId, side, map);
  kit.main = textOf(colors, "main").value_or("");
  kit.secondary = textOf(colors, "secondary").value_or("");
  kit.tertiary = textOf(colors, "tertiary").value_or("");

  ui::Json extras = defaultJerseyExtras();
  const ui::Json* own = member(map, "extras");
  std::shared_ptr<const ui::Json> local;
  if (!(own && own->is_object()) && rules.localExtras) local = rules.localExtras(teamId);
  const ui::Json* overlay = own && own->is_object() ? own : local.get();
  if (overlay && overlay->is_object()) {
    for (const auto& [key, value] : overlay->items()) extras[key] = value;
  }

  kit.patternScaleX = numberOf(member(extras, "patternScaleX")).value_or(100);
  kit.patternScaleY = numberOf(member(extras, "patternScaleY")).value_or(100);
  if (away) {
    if (auto x = numberOf(member(extras, "awayPatternScaleX"))) kit.patternScaleX = *x;
    if (auto y = numberOf(member(extras, "awayPatternScaleY"))) kit.patternScaleY = *y;
  }

  const auto designOf = [&](JerseySide s) {
    return rules.designForSide ? rules.designForSide(map, s) : builtInDesign(map, s);
  };
  kit.design = designOf(side);
  if (kit.design == designOf(JerseySide::home) && rules.classicPatternColors) {
    kit.classicColors = rules.classicPatternColors(kit.design, map);
  }

  kit.frontArc = textOf(extras, "frontArc");
  kit.backArc = textOf(extras, "backArc");
  if (const ui::Json* layers = member(extras, "layers"); layers && layers->is_array()) {
    kit.layers = std::make_shared<const ui::Json>(*layers);
  }

  const auto awayText = away ? nonEmptyText(map, "awayTextColor") : std::nullopt;
  kit.textColor = awayText ? *awayText : nonEmptyText(map, "textColor").value_or("#FFFFFF");
  kit.outlineColor = textOf(map, awayText ? "awayTextBorderColor" : "textBorderColor");

  std::optional<int> fontIndex;
  if (auto n = numberOf(member(map, "textFont"))) fontIndex = static_cast<int>(*n);
  kit.font = rules.fontFamily ? rules.fontFamily(fontIndex) : builtInFont(fontIndex);
  kit.frontText = nonEmptyText(map, "frontText").value_or("");

  const ui::Json* hasLogo = member(map, "hasLogo");
  kit.hasLogo = (hasLogo && hasLogo->is_boolean() && !hasLogo->get<bool>())
                    ? false
                    : member(map, "logo") != nullptr;

  const auto size = [&](const char* key) { return numberOf(member(map, key)); };
  const auto keepUnlessOne = [](double scale) {
    return scale == 1 ? std::nullopt : std::optional<double>(scale);
  };
  const auto textSize = size("textSize");
  kit.numberScale = keepUnlessOne(jerseyTextScale(textSize));
  const auto front = size("frontTextSize");
  kit.frontTextScale = keepUnlessOne(jerseyTextScale(front ? front : textSize, 60));
  const auto back = size("backTextSize");
  kit.backTextScale = keepUnlessOne(jerseyTextScale(back ? back : textSize));

  TeamJerseyAppearance appearance;
  appearance.jersey = std::move(kit);
  if (source.logo) {
    std::string logo = *source.logo;
    const auto first = logo.find_first_not_of(" \t\r\n");
    logo = first == std::string::npos ? "" : logo.substr(first, logo.find_last_not_of(" \t\r\n") - first + 1);
    if (!logo.empty()) appearance.logo = std::move(logo);
  }
  return appearance;
}

std::int64_t jerseyRevisionOf(const std::string& teamId) {
  const auto& revisions = jerseyEvents()->revisions;
  const auto it = revisions.find(teamId);
  return it == revisions.end() ? 0 : it->second;
}

void bumpJerseyRevision(const std::string& teamId) {
  const std::shared_ptr<JerseyEvents> events = jerseyEvents();
  ++events->revisions[teamId];
  const auto snapshot = events->listeners;
  for (const auto& [id, listener] : snapshot) {
    try {
      (*listener)();
    } catch (...) {
      // One failing kit must not keep the others from reloading.
    }
  }
}

std::function<void()> subscribeJerseyEvents(std::function<void()> listener) {
  const std::shared_ptr<JerseyEvents>& events = jerseyEvents();
  const std::uint64_t id = ++events->nextId;
  events->listeners.emplace(id, std::make_shared<std::function<void()>>(std::move(listener)));
  std::weak_ptr<JerseyEvents> weak = events;
  return [weak, id] {
    if (auto alive = weak.lock()) alive->listeners.erase(id);
  };
}

TeamJerseyController::TeamJerseyController() : TeamJerseyController(Options{}) {}

TeamJerseyController::TeamJerseyController(Options options)
    : options_(std::move(options)), self_(std::make_shared<TeamJerseyController*>(this)) {
  if (!options_.loader) options_.loader = &loadTeamJersey;
  unsubscribe_ = subscribeJerseyEvents([this] { onRevision(); });
}

TeamJerseyController::~TeamJerseyController() {
  if (!disposed_) dispose();
}

std::string TeamJerseyController::currentKey() const {
  return teamId_.value_or("") + "|" + (national_ ? "true" : "false");
}

void TeamJerseyController::setTeam(std::optional<std::string> teamId,
                                   std::optional<std::string> teamType) {
  const bool national = isNationalTeamKind(teamType);
  if (configured_ && teamId_ == teamId && national_ == national) return;
  configured_ = true;
  teamId_ = std::move(teamId);
  national_ = national;
  loadJersey(/*keepCurrent=*/false);
}

void TeamJerseyController::loadJersey(bool keepCurrent) {
  const std::string key = currentKey();
  const std::uint64_t generation = ++generation_;
  const std::string id = teamId_.value_or("");
  if (id.empty()) {
    loadedKey_ = key;
    jersey_.reset();
    appearances_.clear();
    return;
  }
  revision_ = jerseyRevisionOf(id);
  if (!keepCurrent) {
    loadedKey_.reset();
    jersey_.reset();
  }
  ui::Future<std::optional<ManagedTeamInfoJersey>> pending;
  try {
    pending = options_.loader(id, national_);
  } catch (...) {
    pending = ui::Future<std::optional<ManagedTeamInfoJersey>>::error(std::current_exception());
  }
  pending.ignore();
  runLoad(self_, generation, key, std::move(pending)).ignore();
}

ui::Future<void> TeamJerseyController::runLoad(
    std::weak_ptr<TeamJerseyController*> self, std::uint64_t generation, std::string key,
    ui::Future<std::optional<ManagedTeamInfoJersey>> pending) {
  std::optional<ManagedTeamInfoJersey> jersey;
  try {
    jersey = co_await std::move(pending);
  } catch (...) {
    // No kit for this team; nothing is shown.
  }
  const auto alive = self.lock();
  if (!alive) co_return;
  TeamJerseyController& c = **alive;
  if (c.disposed_ || c.generation_ != generation) co_return;
  c.loadedKey_ = std::move(key);
  c.jersey_ = jersey ? std::make_shared<const ManagedTeamInfoJersey>(std::move(*jersey)) : nullptr;
  c.appearances_.clear();
  c.notifyListeners();
}

void TeamJerseyController::onRevision() {
  if (disposed_ || !configured_) return;
  const std::string id = teamId_.value_or("");
  if (id.empty() || jerseyRevisionOf(id) == revision_) return;
  loadJersey(/*keepCurrent=*/true);
}

SceneInput<std::shared_ptr<const ManagedTeamInfoJersey>> TeamJerseyController::jerseyState() const {
  using Input = SceneInput<std::shared_ptr<const ManagedTeamInfoJersey>>;
  if (configured_ && loadedKey_ == currentKey()) {
    return jersey_ ? Input::ready(jersey_) : Input::ready();
  }
  return Input::pending();
}

SceneInput<std::shared_ptr<const TeamJerseyAppearance>> TeamJerseyController::appearanceFor(
    JerseySide side) {
  using Input = SceneInput<std::shared_ptr<const TeamJerseyAppearance>>;
  if (jerseyState().isPending()) return Input::pending();
  if (!jersey_) return Input::ready();
  auto& held = appearances_[side];
  if (!held) {
    held = std::make_shared<const TeamJerseyAppearance>(
        buildTeamJerseyAppearance(teamId_.value_or(""), side, *jersey_, options_.rules));
  }
  return Input::ready(held);
}

void TeamJerseyController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
