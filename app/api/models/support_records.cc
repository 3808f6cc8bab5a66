#include "app/api/models/support_records.h"


#include "app/api/models/model_json_private.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

namespace {

std::optional<std::int64_t> integerText(const std::string& text) {
  const std::string trimmed = ui::trim(text);
  if (trimmed.empty()) return std::nullopt;
  std::size_t i = (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
  if (i == trimmed.size() || trimmed.size() - i > 18) return std::nullopt;
  for (std::size_t j = i; j < trimmed.size(); ++j) {
    if (trimmed[j] < '0' || trimmed[j] > '9') return std::nullopt;
  }
  return std::stoll(trimmed);
}

}  // namespace

std::int64_t supportTicketStatusFromJson(const ui::Json& value) {
  if (value.is_number()) {
    if (const auto whole = tryJsonInt(value)) return *whole;
    return kSupportTicketOpen;
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (const auto whole = integerText(text)) return *whole;
    if (ui::toLowerCase(text) == "closed") return kSupportTicketClosed;
  }
  return kSupportTicketOpen;
}

ui::DateTime supportDateFromJson(const ui::Json& value) {
  const ui::DateTime epoch = ui::DateTime::fromMillisecondsSinceEpoch(0, true);
  if (!value.is_string()) return epoch;
  const auto parsed = ui::DateTime::tryParse(value.get_ref<const std::string&>());
  if (!parsed) return epoch;
  if (parsed->isUtc()) return *parsed;
  return ui::DateTime::utc(parsed->year(), parsed->month(), parsed->day(), parsed->hour(),
                           parsed->minute(), parsed->second(), parsed->millisecond(),
                           parsed->microsecond());
}

SupportTicketRow SupportTicketRow::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .type = jsonInt(jsonField(m, "type")),
          .title = str(m, "title"),
          .status = supportTicketStatusFromJson(jsonField(m, "status")),
          .messages = jsonInt(jsonField(m, "messages")),
          .updatedAt = supportDateFromJson(jsonField(m, "updatedAt")),
          .answered = boolean(m, "answered")};
}

SupportTicketPage SupportTicketPage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.tickets = listOf<SupportTicketRow>(m, "tickets"),
          .hasMore = boolean(m, "hasMore"),
          .canOpen = jsonInt(jsonField(m, "canOpen"))};
}

SupportTicketCreated SupportTicketCreated::fromJson(const ui::Json& value) {
  return {.ticketId = str(jsonMap(value), "ticketId")};
}

SupportTicketList SupportTicketList::fromPage(const SupportTicketPage& page) {
  return {.tickets = page.tickets, .hasMore = page.hasMore, .canOpen = page.canOpen};
}

}  // namespace hf
