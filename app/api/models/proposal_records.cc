#include "app/api/models/proposal_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

ProposalOptionTally readTally(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "id"), str(m, "title"), numOrNull(m, "votes")};
}

ProposalBoardEntry readEntry(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .title = str(m, "title"),
          .summary = str(m, "summary"),
          .publishedAt = str(m, "publishedAt"),
          .closesAt = str(m, "closesAt"),
          .isOpen = boolean(m, "isOpen"),
          .totalVotes = numOrNull(m, "totalVotes"),
          .options = jsonList(jsonField(m, "options"), readTally),
          .myOptionId = strOrNull(m, "myOptionId"),
          .isDismissed = boolean(m, "isDismissed")};
}

}  // namespace

ui::Json ProposalOptionTally::toJson() const {
  return {{"id", id}, {"title", title}, {"votes", orNull(votes)}};
}

ui::Json ProposalBoardEntry::toJson() const {
  return {{"id", id},
          {"title", title},
          {"summary", summary},
          {"publishedAt", publishedAt},
          {"closesAt", closesAt},
          {"isOpen", isOpen},
          {"totalVotes", orNull(totalVotes)},
          {"options", listJson(options)},
          {"myOptionId", orNull(myOptionId)},
          {"isDismissed", isDismissed}};
}

ProposalBoard ProposalBoard::fromJson(const ui::Json& value) {
  return {jsonList(jsonField(jsonMap(value), "proposals"), readEntry)};
}

ui::Json ProposalBoard::toJson() const { return {{"proposals", listJson(proposals)}}; }

CheatReportRow CheatReportRow::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .subjectName = str(jsonMap(jsonField(m, "subject")), "name"),
          .category = str(m, "category"),
          .isReviewed = boolean(m, "isReviewed")};
}

CheatReportSummary CheatReportSummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {jsonInt(jsonField(m, "bannedThisWeek")), listOf<CheatReportRow>(m, "reports")};
}

CheatReportReceipt CheatReportReceipt::fromJson(const ui::Json&) { return {}; }

}  // namespace hf
