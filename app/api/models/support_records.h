// The manager's support tickets: a page of the ticket list ("/supportticket/GetMine", paged
// by offset), the answer of opening a ticket ("/supportticket/Create") and the list the
// tickets screen keeps. Status codes: 99 is closed, every other code open. Lenient readers;
// immutable values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

inline constexpr std::int64_t kSupportTicketClosed = 99;
inline constexpr std::int64_t kSupportTicketOpen = 1;

// A status code: a number's integer part, a text holding an integer, "closed" in any letter
// case as 99, anything else 1.
std::int64_t supportTicketStatusFromJson(const ui::Json& value);

// A support date: the API's date text, a text without a zone taken as UTC with the same
// fields; anything unparsable gives the epoch (UTC).
ui::DateTime supportDateFromJson(const ui::Json& value);

struct SupportTicketRow {
  std::string id;
  std::int64_t type = 0;  // the ticket category code
  std::string title;
  std::int64_t status = kSupportTicketOpen;
  std::int64_t messages = 0;
  ui::DateTime updatedAt = ui::DateTime::fromMillisecondsSinceEpoch(0, true);
  bool answered = false;
  static SupportTicketRow fromJson(const ui::Json& value);
  bool isOpen() const { return status != kSupportTicketClosed; }
};

struct SupportTicketPage {
  std::vector<SupportTicketRow> tickets;
  bool hasMore = false;
  std::int64_t canOpen = 0;  // how many tickets the manager may still open
  static SupportTicketPage fromJson(const ui::Json& value);
};

struct SupportTicketCreated {
  std::string ticketId;
  static SupportTicketCreated fromJson(const ui::Json& value);
};

// The ticket list the tickets screen keeps (not read from the wire).
struct SupportTicketList {
  std::vector<SupportTicketRow> tickets;
  bool hasMore = false;
  std::int64_t canOpen = 0;
  static SupportTicketList fromPage(const SupportTicketPage& page);
};

}  // namespace hf
