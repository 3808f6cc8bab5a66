// The community proposals board ("/proposal/GetProposals", also the answer of a dismissal)
// and the cheat report summary and receipt ("/cheatreport/GetSummary", "/cheatreport/Submit").
// Lenient readers; the proposal records write every key in order, nulls as null; the cheat
// report records are read only. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ProposalOptionTally {
  std::string id;
  std::string title;
  std::optional<double> votes;  // null when the server hides the tally
  ui::Json toJson() const;
};

struct ProposalBoardEntry {
  std::string id;
  std::string title;
  std::string summary;
  std::string publishedAt;
  std::string closesAt;
  bool isOpen = false;
  std::optional<double> totalVotes;
  std::vector<ProposalOptionTally> options;
  std::optional<std::string> myOptionId;  // the option the user voted for
  bool isDismissed = false;
  ui::Json toJson() const;
};

struct ProposalBoard {
  std::vector<ProposalBoardEntry> proposals;
  static ProposalBoard fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One report the user filed.
struct CheatReportRow {
  std::string id;
  std::string subjectName;  // "subject"."name"
  std::string category;
  bool isReviewed = false;
  static CheatReportRow fromJson(const ui::Json& value);
};

struct CheatReportSummary {
  std::int64_t bannedThisWeek = 0;
  std::vector<CheatReportRow> reports;
  static CheatReportSummary fromJson(const ui::Json& value);
};

// Tells only that a submission succeeded; the new report's id is not kept.
struct CheatReportReceipt {
  static CheatReportReceipt fromJson(const ui::Json& value);
};

}  // namespace hf
