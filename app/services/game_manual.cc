#include "app/services/game_manual.h"

#include <nlohmann/json.hpp>

#include "app/i18n/app_language.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr long long kCashAfterDeduction = 120000;
constexpr std::size_t kMaxHistoryTurns = 3;

const ui::RegExp& conditionalPattern() {
  static const ui::RegExp pattern(R"(\{\{([A-Za-z]+)\}\}(.*?)\{\{/\1\}\})", "s");
  return pattern;
}

const ui::RegExp& amountPattern() {
  static const ui::RegExp pattern(R"(\{\{(cash|cashAfter):([^}]*)\}\})");
  return pattern;
}

const ui::RegExp& spacesPattern() {
  static const ui::RegExp pattern(" {2,}");
  return pattern;
}

std::string formatAmount(long long amount, const std::string& sample) {
  static const ui::RegExp separatorPattern(R"(\d(\D)\d{3})");
  std::string digits = std::to_string(amount < 0 ? -amount : amount);
  std::optional<ui::RegExpMatch> separator = separatorPattern.firstMatch(sample);
  if (separator) {
    const std::string sep = *separator->group(1);
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) grouped += sep;
      grouped += digits[i];
    }
    digits = std::move(grouped);
  }
  return amount < 0 ? "-" + digits : digits;
}

std::string plainText(const ui::Json* value) {
  if (value == nullptr || value->is_null()) return "";
  if (value->is_string()) return value->get<std::string>();
  return ui::jsonEncode(*value);
}

const ui::Json* member(const ui::Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> conditionedText(const ui::Json& block, const char* key,
                                           const FeatureGates& gates) {
  const ui::Json* value = member(block, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return applyManualConditions(value->get<std::string>(), gates);
}

ManualBlock readBlock(const ui::Json& json, const FeatureGates& gates) {
  ManualBlock block;
  block.type = conditionedText(json, "type", gates).value_or("");
  block.text = conditionedText(json, "text", gates);
  if (const ui::Json* items = member(json, "items"); items != nullptr && items->is_array()) {
    for (const ui::Json& item : *items) {
      std::string text = applyManualConditions(plainText(&item), gates);
      if (!text.empty()) block.items.push_back(std::move(text));
    }
  }
  block.quote = conditionedText(json, "quote", gates);
  block.scale = conditionedText(json, "scale", gates);
  block.figure = conditionedText(json, "figure", gates);
  block.level = conditionedText(json, "level", gates);
  block.calendar = conditionedText(json, "calendar", gates);
  return block;
}

ManualSection readSection(const ui::Json& json, const FeatureGates& gates) {
  ManualSection section;
  section.id = plainText(member(json, "id"));
  section.label = plainText(member(json, "label"));
  section.title = plainText(member(json, "title"));
  if (const ui::Json* blocks = member(json, "blocks"); blocks != nullptr && blocks->is_array()) {
    for (const ui::Json& block : *blocks) section.blocks.push_back(readBlock(block, gates));
  }
  return section;
}

}  // namespace

FeatureGates FeatureGates::fromJson(const ui::Json& json) {
  FeatureGates out;
  if (const ui::Json* gates = member(json, "gates"); gates != nullptr && gates->is_object()) {
    for (auto it = gates->begin(); it != gates->end(); ++it) {
      out.gates[it.key()] = it.value().is_boolean() && it.value().get<bool>();
    }
  }
  if (const ui::Json* balance = member(json, "startingBalance");
      balance != nullptr && balance->is_number_integer()) {
    out.startingBalance = balance->get<long long>();
  }
  return out;
}

FeatureGates FeatureGates::fallback() { return FeatureGates(); }

bool FeatureGates::isEnabled(std::string_view gate) const {
  auto it = gates.find(std::string(gate));
  if (it != gates.end()) return it->second;
  return gate == "boardObjectives" || gate == "welcomeGame";
}

std::string applyManualConditions(std::string_view text, const FeatureGates& gates) {
  if (text.find("{{") == std::string_view::npos) return std::string(text);
  std::string out(text);
  while (conditionalPattern().test(out)) {
    out = conditionalPattern().replaceAll(out, [&gates](const ui::RegExpMatch& m) {
      return gates.isEnabled(*m.group(1)) ? m.group(2).value_or("") : std::string();
    });
  }
  out = amountPattern().replaceAll(out, [&gates](const ui::RegExpMatch& m) {
    const long long amount = *m.group(1) == "cash" ? gates.startingBalance
                                                   : gates.startingBalance - kCashAfterDeduction;
    return formatAmount(amount, m.group(2).value_or(""));
  });
  return ui::trim(spacesPattern().replaceAll(out, " "));
}

const std::string& ManualLabels::operator[](std::string_view key) const {
  static const std::string kEmpty;
  auto it = labels_.find(key);
  return it == labels_.end() ? kEmpty : it->second;
}

ManualDocument readManualDocument(const ui::Json& json, const FeatureGates& gates) {
  ManualDocument document;
  if (!json.is_object()) return document;
  document.title = plainText(member(json, "title"));
  document.allInOnePage = plainText(member(json, "allInOnePage"));
  if (const ui::Json* labels = member(json, "labels"); labels != nullptr && labels->is_object()) {
    std::map<std::string, std::string, std::less<>> map;
    for (auto it = labels->begin(); it != labels->end(); ++it) map[it.key()] = plainText(&it.value());
    document.labels = ManualLabels(std::move(map));
  }
  if (const ui::Json* sections = member(json, "sections");
      sections != nullptr && sections->is_array()) {
    for (const ui::Json& section : *sections) {
      document.sections.push_back(readSection(section, gates));
    }
  }
  return document;
}

std::string manualAssetPath(AppLanguage language) {
  return "assets/i18n/manual/" + tagOf(language) + ".json";
}

const std::vector<std::string>& manualSectionIds() {
  static const std::vector<std::string> ids = {
      "welcome",      "firstWeek",      "seasonCycle",   "howGamesWork",  "buildingATeam",
      "money",        "seasonRewards",  "rookieMistakes", "coachFizz",    "rulesOfConduct",
      "teamPage",     "news",           "chatRooms",     "games",         "standings",
      "tactics",      "scrimmages",     "domesticCup",   "roster",        "ratings",
      "staff",        "arena",          "fanSurvey",     "economy",       "training",
      "draft",        "bookmarks",      "transferList",  "messages",      "gameEngine",
      "allStarGame",  "hoopforgesBest", "hoopforgeMadness", "privateLeagues", "nationalTeams",
      "utopiaLeague", "weeklySchedule"};
  return ids;
}

std::string manualSectionSlug(std::string_view id) {
  std::string slug;
  for (char c : id) {
    if (c >= 'A' && c <= 'Z') {
      slug += '-';
      slug += static_cast<char>(c - 'A' + 'a');
    } else {
      slug += c;
    }
  }
  return slug;
}

std::optional<std::string> manualSectionIdForSlug(std::string_view slug) {
  if (slug.empty()) return std::nullopt;
  if (slug == "all" || slug == "quotes") return std::string(slug);
  static const std::map<std::string, std::string, std::less<>> idBySlug = [] {
    std::map<std::string, std::string, std::less<>> map;
    for (const std::string& id : manualSectionIds()) map[manualSectionSlug(id)] = id;
    return map;
  }();
  auto it = idBySlug.find(slug);
  if (it == idBySlug.end()) return std::nullopt;
  return it->second;
}

std::optional<ManualBlock> economyRookieTip(const ManualDocument* document) {
  if (document == nullptr) return std::nullopt;
  for (const ManualSection& section : document->sections) {
    if (section.id != "economy") continue;
    for (const ManualBlock& block : section.blocks) {
      if (block.type == "tip" && block.level == "rookie") return block;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

ui::Json manualAssistantRequestBody(const std::string& question, AppLanguage language,
                                    const std::optional<std::string>& teamId,
                                    const ManualAssistantContext& context, int utcOffsetMinutes) {
  ui::Json body = ui::Json::object();
  body["question"] = question;
  body["lang"] = tagOf(language);
  body["utcOffsetMinutes"] = utcOffsetMinutes;
  if (teamId) body["teamId"] = *teamId;
  body["screen"] = context.screen;
  body["ui"] = context.ui;
  if (teamId && !teamId->empty() && context.selectedPlayerId) {
    body["selectedPlayerId"] = *context.selectedPlayerId;
  }
  ui::Json history = ui::Json::array();
  const std::size_t first =
      context.turns.size() > kMaxHistoryTurns ? context.turns.size() - kMaxHistoryTurns : 0;
  for (std::size_t i = first; i < context.turns.size(); ++i) {
    history.push_back({{"question", ui::utf16Substring(context.turns[i].question, 0, 500)},
                       {"answer", ui::utf16Substring(context.turns[i].answer, 0, 1000)}});
  }
  body["history"] = std::move(history);
  return body;
}

const ui::RegExp& manualReferenceIdPattern() {
  static const ui::RegExp pattern("^[A-Za-z0-9-]{1,64}$");
  return pattern;
}

const ui::RegExp& manualPlayerIdPattern() {
  static const ui::RegExp pattern("^[0-9a-f-]{36}$", "i");
  return pattern;
}

}  // namespace hf
