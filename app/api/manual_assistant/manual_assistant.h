// The coach assistant's answers on the client: the answer record read from "/manual/Ask" or
// from the "done" event of "/manual/AskStream", the partial answer built from "delta" events,
// and the rewriting of mention markers ("@{d}") so that they always point into the answer's
// own list of valid references. Malformed sections, links, players and references are dropped
// one by one; only a missing answer text fails the read. Loop thread (translated errors).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct StreamEvent;

struct ManualAssistantAnswerPlayers {
  std::string id;  // 36 hexadecimal digits and hyphens, any case
  std::string name;
  bool operator==(const ManualAssistantAnswerPlayers&) const = default;
};

// The manual section id of a manual link's slug ("first-week" -> "firstWeek"), or nullopt.
using ManualSlugResolver = std::function<std::optional<std::string>(std::string_view slug)>;

struct ManualAssistantAnswer {
  std::string answer;                 // at most 10000 UTF-16 units, markers renumbered
  std::vector<std::string> sections;  // known manual section ids
  std::vector<std::string> screens;   // "roster", "training", ... without repeats
  std::vector<ManualAssistantAnswerPlayers> players;
  std::vector<chat::ChatMetadataEntry> references;

  // Throws ApiInvalidResponseError ("other.theGameApiReturnedAnInvalidResponse") when the
  // value has no answer text that is non-blank. Null resolver: camel-cases the slug.
  static ManualAssistantAnswer fromJson(const ui::Json& value,
                                        const ManualSlugResolver& slugToSection = nullptr);
  ui::Json toJson() const;
};

struct ManualAssistantPartial {
  std::string text;
  std::vector<chat::ChatMetadataEntry> references;
};

// The 37 manual section ids an answer may point to, in manual order.
const std::vector<std::string>& manualAssistantSectionIds();

// The valid references among the first ten items of `value` ("Player", "Team", "Match",
// "Competition", "User" with an id of 1 to 64 letters, digits or hyphens) and, per item
// looked at, the index it got among them (nullopt for an invalid item).
struct AssistantReferences {
  std::vector<std::optional<std::size_t>> positions;
  std::vector<chat::ChatMetadataEntry> entries;
};
AssistantReferences readAssistantReferences(const ui::Json& value);

// Every "@{d}" becomes "@{k}" when slot d holds index k, and disappears otherwise; "@{{"
// stays as it is.
std::string renumberMentionMarkers(std::string_view text,
                                   const std::vector<std::optional<std::size_t>>& positions);

// The events of one streamed ask, in order: "delta" grows the text and reports a partial
// answer, "done" gives the final answer (its read errors propagate), "error" records a code
// ("ManualAssistantUnavailable" without a text code); other events are ignored.
class ManualAssistantStream {
 public:
  explicit ManualAssistantStream(std::function<void(const ManualAssistantPartial&)> onPartial = nullptr,
                                 ManualSlugResolver slugToSection = nullptr);
  void handle(const StreamEvent& event);

  const std::string& text() const { return text_; }
  const std::optional<ManualAssistantAnswer>& answer() const { return answer_; }
  const std::optional<std::string>& errorCode() const { return errorCode_; }

 private:
  std::function<void(const ManualAssistantPartial&)> onPartial_;
  ManualSlugResolver slugToSection_;
  std::string text_;
  std::optional<ManualAssistantAnswer> answer_;
  std::optional<std::string> errorCode_;
};

}  // namespace hf
