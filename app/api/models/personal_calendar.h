// The manager's personal calendar: the calendar as the personal calendar read returns it, the
// optional query of that read, the sources the server cut short, and a custom event as the
// custom event dialog enters it (the body of the create and update writes). Immutable
// values; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/components/calendar/calendar_records.h"
#include "toolkit/foundation/json.h"

namespace hf {

// A followed source whose matches the server cut off at its limit.
struct TruncatedCalendarSource {
  std::string type;
  std::string entityId;
  std::int64_t matchLimit = 0;
  static TruncatedCalendarSource fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PersonalCalendar {
  std::vector<TeamCalendarDay> days;  // ascending date order
  std::vector<TruncatedCalendarSource> truncatedSources;
  ui::Json toJson() const;
};

// Every field optional; the personal calendar read sends only the two dates.
struct PersonalCalendarQuery {
  std::optional<std::string> startDate;  // a "yyyy-MM-dd" date or a date-time text
  std::optional<std::string> endDate;
  std::optional<std::vector<std::string>> types;
  std::optional<std::vector<std::string>> matchTypes;
  ui::Json toJson() const;
};

// A custom event as entered; the dialog guarantees a trimmed non-empty title, endsAt not
// before startsAt, and recurrenceEndsAt null when recurrence is "None".
struct CustomCalendarEventInput {
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> icon;
  std::string startsAt;
  std::string endsAt;
  bool isAllDay = false;
  std::string recurrence = "None";  // "None", "Daily", "Weekly", "Monthly", "Yearly"
  std::optional<std::string> recurrenceEndsAt;

  // Keys in the order the create write sends them, nulls as null.
  ui::Json toJson() const;
  // True when the event lasts longer than its recurrence period (Daily 1 day, Weekly 7,
  // Monthly 28, Yearly 365), so that occurrences would overlap; an all-day event lasts one
  // day more than its end minus its start. False without recurrence or without an end.
  bool recursBeforeItEnds() const;
};

}  // namespace hf
