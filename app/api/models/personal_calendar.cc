#include "app/api/models/personal_calendar.h"

#include "app/api/models/model_json_private.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

using namespace model_json;

TruncatedCalendarSource TruncatedCalendarSource::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "type"), str(m, "entityId"), jsonInt(jsonField(m, "matchLimit"))};
}

ui::Json TruncatedCalendarSource::toJson() const {
  return {{"type", type}, {"entityId", entityId}, {"matchLimit", matchLimit}};
}

ui::Json PersonalCalendar::toJson() const {
  return {{"days", listJson(days)}, {"truncatedSources", listJson(truncatedSources)}};
}

ui::Json PersonalCalendarQuery::toJson() const {
  return {{"startDate", orNull(startDate)},
          {"endDate", orNull(endDate)},
          {"types", valuesOrNull(types)},
          {"matchTypes", valuesOrNull(matchTypes)}};
}

ui::Json CustomCalendarEventInput::toJson() const {
  return {{"title", title},
          {"description", orNull(description)},
          {"icon", orNull(icon)},
          {"startsAt", startsAt},
          {"endsAt", endsAt},
          {"isAllDay", isAllDay},
          {"recurrence", recurrence},
          {"recurrenceEndsAt", orNull(recurrenceEndsAt)}};
}

namespace {

constexpr std::int64_t kDayMs = 86400000;

std::int64_t periodDays(const std::string& recurrence) {
  if (recurrence == "Daily") return 1;
  if (recurrence == "Weekly") return 7;
  if (recurrence == "Monthly") return 28;
  if (recurrence == "Yearly") return 365;
  return 0;
}

std::int64_t epochMsOrZero(const std::string& text) {
  const auto parsed = parseJsDateString(text);
  return parsed ? parsed->millisecondsSinceEpoch() : 0;
}

}  // namespace

bool CustomCalendarEventInput::recursBeforeItEnds() const {
  if (recurrence == "None" || endsAt.empty()) return false;
  std::int64_t duration = epochMsOrZero(endsAt) - epochMsOrZero(startsAt);
  if (isAllDay) duration += kDayMs;
  return periodDays(recurrence) * kDayMs < duration;
}

}  // namespace hf
