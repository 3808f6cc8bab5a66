#include "app/api/manual_assistant/manual_assistant.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/errors.h"
#include "app/api/event_stream.h"

namespace hf {
namespace {

using chat::ChatMetadataEntry;

const std::string kPlayer = "0123abcd-0123-4567-89ab-0123456789AB";

TEST(ManualAssistantAnswer, RenumbersMarkersAgainstValidReferences) {
  const ManualAssistantAnswer answer = ManualAssistantAnswer::fromJson(ui::Json::parse(R"({
    "answer": "A @{0} B @{1} C @{2} D @{{0} E @{12}",
    "references": [{"type":"Player","id":"p1"},{"type":"Arena","id":"x"},{"type":"Team","id":"t-1"}]})"));
  EXPECT_EQ(answer.answer, "A @{0} B  C @{1} D @{{0} E @{12}");
  EXPECT_EQ(answer.references,
            (std::vector<ChatMetadataEntry>{{"Player", "p1"}, {"Team", "t-1"}}));
}

TEST(ManualAssistantAnswer, KeepsTheFirstTenReferencesOnly) {
  ui::Json references = ui::Json::array();
  for (int i = 0; i < 11; ++i) references.push_back({{"type", "User"}, {"id", "u" + std::to_string(i)}});
  const AssistantReferences read = readAssistantReferences(references);
  EXPECT_EQ(read.entries.size(), 10u);
  EXPECT_EQ(read.positions.size(), 10u);
  EXPECT_TRUE(readAssistantReferences("nope").entries.empty());
}

TEST(ManualAssistantAnswer, DropsMalformedPartsOneByOne) {
  const std::string longText(10001, 'x');
  const ManualAssistantAnswer answer = ManualAssistantAnswer::fromJson(ui::Json{
      {"answer", longText},
      {"sections", {"roster", "nope", "roster", 3}},
      {"links", {"/settings/manual/quotes", "/settings/manual/first-week", "app:roster", "app:roster",
                 "app:moon", "https://x"}},
      {"players", {{{"id", kPlayer}, {"name", " Ada "}},
                   {{"id", kPlayer}, {"name", "   "}},
                   {{"id", kPlayer.substr(1)}, {"name", "Short"}},
                   "x"}}});
  EXPECT_EQ(answer.answer.size(), 10000u);
  EXPECT_EQ(answer.sections, (std::vector<std::string>{"roster", "roster", "firstWeek"}));
  EXPECT_EQ(answer.screens, (std::vector<std::string>{"roster"}));
  EXPECT_EQ(answer.players, (std::vector<ManualAssistantAnswerPlayers>{{kPlayer, " Ada "}}));
}

TEST(ManualAssistantAnswer, FailsWithoutAnswerText) {
  for (const char* input : {R"({"answer":"  "})", R"({"answer":5})", "[]"}) {
    SCOPED_TRACE(input);
    EXPECT_THROW(ManualAssistantAnswer::fromJson(ui::Json::parse(input)), ApiInvalidResponseError);
  }
}

StreamEvent event(const char* name, const char* data) {
  return {name, std::make_shared<const ui::Json>(ui::Json::parse(data))};
}

TEST(ManualAssistantStream, GrowsTheTextAndKeepsTheOutcome) {
  std::vector<ManualAssistantPartial> partials;
  ManualAssistantStream stream([&](const ManualAssistantPartial& p) { partials.push_back(p); });
  stream.handle(event("delta", R"({"text":"Hi @{1}"})"));
  stream.handle(event("delta", R"({"text":" there","references":[{"type":"Bad"},{"type":"Team","id":"t"}]})"));
  stream.handle(event("delta", R"("not an object")"));
  stream.handle(event("delta", R"({"references":[]})"));
  stream.handle(event("ping", R"({"text":"x"})"));
  ASSERT_EQ(partials.size(), 2u);
  EXPECT_EQ(partials[0].text, "Hi ");
  EXPECT_EQ(partials[1].text, "Hi @{0} there");
  EXPECT_EQ(partials[1].references, (std::vector<ChatMetadataEntry>{{"Team", "t"}}));
  EXPECT_FALSE(stream.answer());
  EXPECT_FALSE(stream.errorCode());

  stream.handle(event("error", R"({"code":7})"));
  EXPECT_EQ(stream.errorCode(), "ManualAssistantUnavailable");
  stream.handle(event("done", R"({"answer":"Done"})"));
  ASSERT_TRUE(stream.answer());
  EXPECT_EQ(stream.answer()->answer, "Done");
  EXPECT_THROW(stream.handle(event("done", R"({})")), ApiInvalidResponseError);
}

}  // namespace
}  // namespace hf
