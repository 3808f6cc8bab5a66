// The personal calendar read and the custom event writes (CalendarApi), the team calendar's
// response readers and its fallback source. TeamApi::getTeamCalendar (team_api.h) is
// implemented beside them. Endpoint objects are stateless; create one where needed. Reads go
// through the shared cached read routine without a hold rule; custom event writes drop the
// personal calendar reads ("/calendar/GetCalendar") after they succeeded. Loop thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/personal_calendar.h"
#include "app/components/calendar/calendar_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

class CalendarApi {
 public:
  // Today through today plus six days by default. Days outside the first ten characters of
  // start and end are dropped; an unparsable start without an end asks for start to start.
  ui::Future<PersonalCalendar> getCalendar(std::string teamId,
                                           std::optional<PersonalCalendarQuery> query = {}) const;
  ui::Future<CustomCalendarEvent> createCustomEvent(CustomCalendarEventInput input) const;
  // Sends "eventId" first, then the input's keys.
  ui::Future<CustomCalendarEvent> updateCustomEvent(std::string eventId,
                                                    CustomCalendarEventInput input) const;
  ui::Future<void> deleteCustomEvent(std::string eventId) const;
};

// The current calendar answer: the "events" seen from `teamId`, sorted by instant, grouped by
// local day key in ascending order; within a day, all-day personal events first.
std::vector<TeamCalendarDay> teamCalendarDaysFromResponse(const ui::Json& response,
                                                          const std::string& teamId);
// The older answer form: a list of days with "date" and "events" ("calendarEvent",
// "matchType", "time", "match", "competition"); days and events in response order, each
// event's instant the day's date and its valid time (else midnight) in UTC.
std::vector<TeamCalendarDay> legacyCalendarDays(const ui::Json& response,
                                                const std::string& teamId);
// The days unchanged when `types` is null or empty; otherwise only the events of those types,
// days left empty dropped.
std::vector<TeamCalendarDay> filterCalendarDays(
    const std::vector<TeamCalendarDay>& days, const std::optional<std::vector<std::string>>& types);

// Builds a team's calendar of [start, end] from its competitions, for accounts that may not
// read "/team/GetCalendar". Installed by the competition area; while none is installed the
// team calendar rethrows the server's "MissingPermission".
using CompetitionCalendarSource = std::function<ui::Future<std::vector<TeamCalendarDay>>(
    std::string teamId, std::string start, std::string end)>;
void setCompetitionCalendarSource(CompetitionCalendarSource source);

}  // namespace hf
