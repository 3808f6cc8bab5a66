#include "app/api/notifications/notification_records.h"

#include <nlohmann/json.hpp>

#include "app/api/client.h"
#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/i18n/formats.h"
#include "app/i18n/i18n.h"
#include "app/realtime/client_instance.h"
#include "app/utils/country_data.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

const ui::Json& f(const ui::Json& map, const char* key) { return jsonField(map, key); }

// National sides by their country's localised name (juniors with the under-21 suffix), other
// teams by their trimmed name.
std::string teamDisplayName(const std::optional<std::string>& countryId, const std::string& name,
                            const std::optional<std::string>& teamType) {
  if ((teamType == "SeniorNationalTeam" || teamType == "JuniorNationalTeam") && countryId) {
    const std::string code = ui::trim(*countryId);
    if (!code.empty()) {
      if (const std::optional<std::string> known = countryName(code)) {
        std::string shown = localizedCountryName(code, *known);
        if (teamType == "JuniorNationalTeam") shown += " " + translate("shared.u21");
        return shown;
      }
    }
  }
  return ui::trim(name);
}

template <class F>
void eachObject(const ui::Json& response, const char* key, F&& visit) {
  for (const ui::Json& item : jsonList(f(response, key), [](const ui::Json& v) { return v; })) {
    visit(jsonMap(item), jsonString(f(jsonMap(item), "id")));
  }
}

}  // namespace

Notification Notification::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = jsonString(f(m, "id")),
      .teamId = jsonStringOrNull(f(m, "teamId")),
      .type = jsonString(f(m, "type")),
      .sentAt = jsonString(f(m, "sentAt")),
      .readAt = jsonStringOrNull(f(m, "readAt")),
      .parameters = jsonList(f(m, "parameters"), [](const ui::Json& v) { return jsonString(v); }),
  };
}

ui::Json Notification::toJson() const {
  using model_json::orNull;
  return {{"id", id},         {"teamId", orNull(teamId)}, {"type", type},
          {"sentAt", sentAt}, {"readAt", orNull(readAt)}, {"parameters", parameters}};
}

std::optional<std::string> Notification::parameter(std::size_t index) const {
  if (index >= parameters.size() || parameters[index].empty()) return std::nullopt;
  return parameters[index];
}

std::optional<std::string> Notification::rawElement(std::size_t index) const {
  if (index >= parameters.size()) return std::nullopt;
  return parameters[index];
}

NotificationNames NotificationNames::fromJson(const ui::Json& response) {
  NotificationNames names;
  const ui::Json& r = jsonMap(response);
  const auto fullName = [](const ui::Json& m) {
    return ui::trim(jsonString(f(m, "firstName")) + " " + jsonString(f(m, "lastName")));
  };
  eachObject(r, "players", [&](const ui::Json& m, std::string id) { names.players[id] = fullName(m); });
  eachObject(r, "staff", [&](const ui::Json& m, std::string id) { names.staff[id] = fullName(m); });
  eachObject(r, "teams", [&](const ui::Json& m, std::string id) {
    names.teams[id] = teamDisplayName(jsonStringOrNull(f(m, "countryId")), jsonString(f(m, "name")),
                                      jsonStringOrNull(f(m, "teamType")));
  });
  eachObject(r, "users", [&](const ui::Json& m, std::string id) { names.users[id] = jsonString(f(m, "username")); });
  eachObject(r, "forumThreads",
             [&](const ui::Json& m, std::string id) { names.forumThreads[id] = jsonString(f(m, "title")); });
  eachObject(r, "forumPosts", [&](const ui::Json& m, std::string id) {
    const std::optional<std::int64_t> number = tryJsonInt(f(m, "number"));
    if (!number || *number <= 0) return;
    names.forumPosts[id] = {*number, jsonString(f(m, "threadId"))};
  });
  eachObject(r, "federations",
             [&](const ui::Json& m, std::string id) { names.federations[id] = jsonString(f(m, "name")); });
  eachObject(r, "forumGuides",
             [&](const ui::Json& m, std::string id) { names.forumGuides[id] = jsonString(f(m, "title")); });
  return names;
}

std::string formatMonthDayTime(const ui::DateTime& date) {
  return formatDate(date, HfDatePreset::monthShortDayTime2Digit);
}

std::string formatDateAndTime(const ui::DateTime& date) {
  const ui::DateTime local = date.toLocal();
  return formatDate(local, HfDatePreset::dateDefault) + " \u00b7 " +
         formatDate(local, HfDatePreset::time2Digit);
}

std::string notificationTimeLabel(const std::string& text) {
  const std::optional<ui::DateTime> date = parseJsDateString(text);
  return date ? formatMonthDayTime(*date) : translate("other.datePending");
}

ui::Future<void> markNotificationsAsRead(std::vector<std::string> ids) {
  const std::string onceId = newRequestOnceId();
  return apiPost<void>("/notification/MarkAsRead",
                       ui::Json{{"ids", std::move(ids)}, {"originInstanceId", onceId}},
                       {.headers = {{"X-Request-Once-Id", onceId}}});
}

}  // namespace hf
