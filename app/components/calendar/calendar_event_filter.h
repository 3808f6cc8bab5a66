// The calendar's filter chips and the order of event kinds within one day. Filter ids:
// "ALL", "MATCHES", "MY_TEAM", "EVENTS", "CUSTOM", "LEAGUE" and "SOURCE:<type>:<entityId>".
// Pure functions; any thread.
#pragma once

#include <string_view>

#include "app/components/calendar/calendar_records.h"

namespace hf {

// A match event with a match record in which the perspective team does not play (or that has
// no perspective team).
bool isForeignCalendarMatch(const TeamCalendarEvent& event);

// Whether the event passes the chip `filterId`; an unknown id acts as the league chip.
bool matchesCalendarFilter(const TeamCalendarEvent& event, std::string_view filterId);

// The order of kinds within one day: matches 0, season marks and personal events 1, ... 9
// for rankings; 99 for kinds the table does not know.
int calendarKindPriority(const TeamCalendarEvent& event);

}  // namespace hf
