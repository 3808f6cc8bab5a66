// Internals of the notification presenter shared by its rule files: one presentation (the
// notification, its lookups and the item builder) and the text helpers of every rule.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_text.h"
#include "app/api/notifications/notification_numbers.h"
#include "app/api/notifications/notification_presenter.h"
#include "app/i18n/i18n.h"

namespace hf::notification_rules {

using notification_numbers::jsCountOrOne;
using notification_numbers::jsNumber;
using notification_numbers::jsNumberOrZero;
using notification_numbers::parseIntParam;

inline constexpr const char* kDot = " \u00b7 ";

// One presentation: the notification, its lookups and the item builder.
class Presenting {
 public:
  Presenting(const Notification& n, const NotificationNames& names) : n(n), names(names) {}

  OptionalId param(std::size_t i) const { return n.parameter(i); }
  std::string rawOrEmpty(std::size_t i) const { return n.rawElement(i).value_or(""); }

  static OptionalId look(const std::map<std::string, std::string>& table, const OptionalId& id) {
    if (!id) return std::nullopt;
    auto found = table.find(*id);
    return found == table.end() ? std::nullopt : OptionalId(found->second);
  }
  OptionalId player(std::size_t i) const { return look(names.players, param(i)); }
  OptionalId staff(std::size_t i) const { return look(names.staff, param(i)); }
  OptionalId team(std::size_t i) const { return look(names.teams, param(i)); }
  OptionalId user(std::size_t i) const { return look(names.users, param(i)); }
  static bool named(const OptionalId& value) { return value && !value->empty(); }

  NotificationItem item(std::string title, std::string body, std::string icon,
                        std::optional<NotificationTarget> target = std::nullopt,
                        OptionalId friendRequestId = std::nullopt) const {
    return {
        .id = n.id,
        .type = n.type,
        .parameters = n.parameters,
        .teamId = n.teamId,
        .title = std::move(title),
        .body = std::move(body),
        .timeLabel = notificationTimeLabel(n.sentAt),
        .sentAt = n.sentAt,
        .isUnread = !n.readAt.has_value(),
        .icon = std::move(icon),
        .target = std::move(target),
        .friendRequestId = std::move(friendRequestId),
    };
  }

  const Notification& n;
  const NotificationNames& names;
};

using Rule = std::function<NotificationItem(const Presenting&)>;

inline std::string t(std::string_view key) { return translate(key); }
inline std::string t(std::string_view key, const ui::Json& params) { return translate(key, params); }

inline NotificationTarget route(const char* name) { return makeNotificationTarget(name); }
inline NotificationTarget route(const char* name, ui::Json params) {
  return makeNotificationTarget(name, std::move(params));
}

inline std::string joinNonEmpty(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    if (!out.empty()) out += separator;
    out += piece;
  }
  return out;
}

inline std::vector<std::string> translatedKinds(const std::vector<std::string>& kinds,
                                         const std::map<std::string, std::string>& keys) {
  std::vector<std::string> names;
  for (const std::string& kind : kinds) {
    if (auto found = keys.find(kind); found != keys.end()) names.push_back(t(found->second));
  }
  return names;
}

inline std::vector<std::string> splitOnComma(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

using RuleTable = std::map<std::string, Rule, std::less<>>;

// The rules of each family of types, added to the presenter's table.
void addAccountRules(RuleTable& table);
void addEconomyRules(RuleTable& table);
void addSeasonRules(RuleTable& table);
void addMatchRules(RuleTable& table);
void addNationalRules(RuleTable& table);
void addCommunityRules(RuleTable& table);

}  // namespace hf::notification_rules
