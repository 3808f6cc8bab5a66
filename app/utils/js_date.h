// The date texts of the game API: the one writer of request dates (toJsIsoString,
// calendarDateParam) and the one set of readers of response dates (parseJsDateString,
// parseCivilDate, toLocalDateTime, toIsoDate). Response dates are read by the ECMAScript
// date-time rules (parseJsDate in patterns.h); local time is the device's time zone.
// Pure functions; readers never throw. Loop thread (the patterns are shared read-only).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/api/errors.h"
#include "toolkit/foundation/json.h"

namespace ui {
class DateTime;
}  // namespace ui

namespace hf {

// A request date that is not a date. The message is the translated
// "other.invalidCalendarDateValue" (parameter "value"), or "other.invalidCalendarDateStart"
// (parameter "start") for the calendar-week reader.
class InvalidCalendarDateError : public HfError {
 public:
  explicit InvalidCalendarDateError(std::string message) : message_(std::move(message)) {}
  std::string name() const override { return "InvalidCalendarDateError"; }
  std::string message() const override { return message_; }

 private:
  std::string message_;
};

// Decimal text left-padded with "0" to at least two characters (7 -> "07", -5 -> "-5").
std::string twoDigits(long long value);

// The instant in UTC: "2024-03-04T22:00:00.000Z"; years outside 0..9999 as "+012345" or
// "-000001". Microseconds below the millisecond are dropped (floored).
std::string toJsIsoString(const ui::DateTime& value);

// The local date-time of an API date-time text; nullopt for anything parseJsDate refuses.
std::optional<ui::DateTime> parseJsDateString(std::string_view text);

// Local midnight of "yyyy-MM-dd"; nullopt when the text has another shape or names no real
// day ("2023-02-29").
std::optional<ui::DateTime> parseCivilDate(std::string_view text);

// The value as a local date-time: a date-time as is; a number as epoch milliseconds
// (truncated; nullopt when not finite or beyond ±8.64e15); a text through parseCivilDate,
// then parseJsDateString. Anything else (null, booleans, lists, objects): nullopt.
std::optional<ui::DateTime> toLocalDateTime(const ui::DateTime& value);
std::optional<ui::DateTime> toLocalDateTime(double epochMilliseconds);
std::optional<ui::DateTime> toLocalDateTime(std::string_view text);
std::optional<ui::DateTime> toLocalDateTime(const ui::Json& value);

// "yyyy-MM-dd" of the value's local day (the year unpadded: "999-01-02"); nullopt when
// toLocalDateTime gives nullopt.
std::optional<std::string> toIsoDate(const ui::DateTime& value);
std::optional<std::string> toIsoDate(double epochMilliseconds);
std::optional<std::string> toIsoDate(std::string_view text);
std::optional<std::string> toIsoDate(const ui::Json& value);

// The API text of the local start (00:00:00.000) or end (23:59:59.999) of a "yyyy-MM-dd"
// day; nullopt for another shape, a year below 100 or a day that does not exist.
std::optional<std::string> civilDateParam(std::string_view date, bool endOfDay);

// The text a request sends for a date given by a screen: a "yyyy-MM-dd" day through
// civilDateParam; any other text read as a general ISO 8601 date-time (fields carry over,
// a zone makes it UTC, none local) and written by toJsIsoString (the flag plays no part).
// Throws InvalidCalendarDateError when neither works.
std::string calendarDateParam(std::string_view value, bool endOfDay = false);

}  // namespace hf
