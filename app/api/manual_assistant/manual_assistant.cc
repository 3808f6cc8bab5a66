#include "app/api/manual_assistant/manual_assistant.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "app/api/errors.h"
#include "app/api/event_stream.h"
#include "app/api/json_fields.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::size_t kMaxAnswerUnits = 10000;
constexpr std::size_t kMaxReferences = 10;
constexpr std::string_view kScreens[] = {"roster", "training", "tactics", "economy", "arena", "staff"};
constexpr std::string_view kReferenceTypes[] = {"Player", "Team", "Match", "Competition", "User"};

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool isKnownSection(std::string_view id) { return contains(manualAssistantSectionIds(), id); }

std::optional<std::string> camelCaseSlug(std::string_view slug) {
  std::string id;
  bool upper = false;
  for (char c : slug) {
    if (c == '-') {
      upper = true;
    } else {
      id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  if (slug == "all" || slug == "quotes" || isKnownSection(id)) return id;
  return std::nullopt;
}

bool isReferenceId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
  });
}

bool isPlayerId(const std::string& id) {
  if (id.size() != 36) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == '-';
  });
}

const ui::Json* textAt(const ui::Json& map, const char* key) {
  const ui::Json& value = jsonField(map, key);
  return value.is_string() ? &value : nullptr;
}

}  // namespace

const std::vector<std::string>& manualAssistantSectionIds() {
  static const std::vector<std::string> ids = {
      "welcome",        "firstWeek",   "seasonCycle",     "howGamesWork", "buildingATeam",
      "money",          "seasonRewards", "rookieMistakes", "coachFizz",    "rulesOfConduct",
      "teamPage",       "news",        "chatRooms",       "games",        "standings",
      "tactics",        "scrimmages",  "domesticCup",     "roster",       "ratings",
      "staff",          "arena",       "fanSurvey",       "economy",      "training",
      "draft",          "bookmarks",   "transferList",    "messages",     "gameEngine",
      "allStarGame",    "hoopforgesBest", "hoopforgeMadness", "privateLeagues", "nationalTeams",
      "utopiaLeague",   "weeklySchedule"};
  return ids;
}

AssistantReferences readAssistantReferences(const ui::Json& value) {
  AssistantReferences out;
  if (!value.is_array()) return out;
  const std::size_t count = std::min(value.size(), kMaxReferences);
  for (std::size_t i = 0; i < count; ++i) {
    const ui::Json& item = value[i];
    const ui::Json* type = textAt(item, "type");
    const ui::Json* id = textAt(item, "id");
    const bool valid =
        type && id &&
        std::find(std::begin(kReferenceTypes), std::end(kReferenceTypes), type->get<std::string>()) !=
            std::end(kReferenceTypes) &&
        isReferenceId(id->get<std::string>());
    if (!valid) {
      out.positions.emplace_back(std::nullopt);
      continue;
    }
    out.positions.emplace_back(out.entries.size());
    out.entries.push_back({type->get<std::string>(), id->get<std::string>()});
  }
  return out;
}

std::string renumberMentionMarkers(std::string_view text,
                                   const std::vector<std::optional<std::size_t>>& positions) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, 3, "@{{") == 0) {
      out += "@{{";
      pos += 3;
      continue;
    }
    if (pos + 4 <= text.size() && text[pos] == '@' && text[pos + 1] == '{' &&
        std::isdigit(static_cast<unsigned char>(text[pos + 2])) && text[pos + 3] == '}') {
      const auto slot = static_cast<std::size_t>(text[pos + 2] - '0');
      if (slot < positions.size() && positions[slot]) {
        out += "@{" + std::to_string(*positions[slot]) + "}";
      }
      pos += 4;
      continue;
    }
    out += text[pos++];
  }
  return out;
}

ManualAssistantAnswer ManualAssistantAnswer::fromJson(const ui::Json& value,
                                                      const ManualSlugResolver& slugToSection) {
  const ui::Json& m = jsonMap(value);
  const ui::Json* answerText = textAt(m, "answer");
  if (!answerText || ui::trim(answerText->get<std::string>()).empty()) {
    throw ApiInvalidResponseError(translate("other.theGameApiReturnedAnInvalidResponse"));
  }
  ManualAssistantAnswer out;
  if (const ui::Json& sections = jsonField(m, "sections"); sections.is_array()) {
    for (const ui::Json& item : sections) {
      if (item.is_string() && isKnownSection(item.get<std::string>())) {
        out.sections.push_back(item.get<std::string>());
      }
    }
  }
  if (const ui::Json& links = jsonField(m, "links"); links.is_array()) {
    constexpr std::string_view kManual = "/settings/manual/";
    constexpr std::string_view kApp = "app:";
    for (const ui::Json& item : links) {
      if (!item.is_string()) continue;
      const std::string_view link = item.get_ref<const std::string&>();
      if (link.substr(0, kManual.size()) == kManual) {
        const std::string_view slug = link.substr(kManual.size());
        const std::optional<std::string> id = slugToSection ? slugToSection(slug) : camelCaseSlug(slug);
        if (id && isKnownSection(*id) && !contains(out.sections, *id)) out.sections.push_back(*id);
      } else if (link.substr(0, kApp.size()) == kApp) {
        const std::string_view screen = link.substr(kApp.size());
        const bool known = std::find(std::begin(kScreens), std::end(kScreens), screen) != std::end(kScreens);
        if (known && !contains(out.screens, screen)) out.screens.emplace_back(screen);
      }
    }
  }
  if (const ui::Json& players = jsonField(m, "players"); players.is_array()) {
    for (const ui::Json& item : players) {
      const ui::Json* id = textAt(item, "id");
      const ui::Json* name = textAt(item, "name");
      if (!id || !name || !isPlayerId(id->get<std::string>()) ||
          ui::trim(name->get<std::string>()).empty()) {
        continue;
      }
      out.players.push_back({id->get<std::string>(), name->get<std::string>()});
    }
  }
  AssistantReferences references = readAssistantReferences(jsonField(m, "references"));
  std::string text = answerText->get<std::string>();
  if (ui::utf16Length(text) > kMaxAnswerUnits) text = ui::utf16Substring(text, 0, kMaxAnswerUnits);
  out.answer = renumberMentionMarkers(text, references.positions);
  out.references = std::move(references.entries);
  return out;
}

ui::Json ManualAssistantAnswer::toJson() const {
  ui::Json playerList = ui::Json::array();
  for (const auto& player : players) playerList.push_back({{"id", player.id}, {"name", player.name}});
  ui::Json referenceList = ui::Json::array();
  for (const auto& reference : references) referenceList.push_back(reference.toJson());
  return {{"answer", answer},
          {"sections", sections},
          {"screens", screens},
          {"players", std::move(playerList)},
          {"references", std::move(referenceList)}};
}

ManualAssistantStream::ManualAssistantStream(
    std::function<void(const ManualAssistantPartial&)> onPartial, ManualSlugResolver slugToSection)
    : onPartial_(std::move(onPartial)), slugToSection_(std::move(slugToSection)) {}

void ManualAssistantStream::handle(const StreamEvent& event) {
  const ui::Json& data = event.data ? jsonMap(*event.data) : jsonMap(nullptr);
  if (event.event == "delta") {
    const ui::Json* piece = textAt(data, "text");
    if (!piece) return;
    text_ += piece->get<std::string>();
    AssistantReferences references = readAssistantReferences(jsonField(data, "references"));
    ManualAssistantPartial partial{renumberMentionMarkers(text_, references.positions),
                                   std::move(references.entries)};
    if (onPartial_) onPartial_(partial);
  } else if (event.event == "done") {
    answer_ = ManualAssistantAnswer::fromJson(data, slugToSection_);
  } else if (event.event == "error") {
    const ui::Json* code = textAt(data, "code");
    errorCode_ = code ? code->get<std::string>() : "ManualAssistantUnavailable";
  }
}

}  // namespace hf
