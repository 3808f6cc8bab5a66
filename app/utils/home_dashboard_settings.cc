#include "app/utils/home_dashboard_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

bool contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void moveAfter(std::vector<std::string>& order, const std::string& id, const std::string& anchor) {
  order.erase(std::remove(order.begin(), order.end(), id), order.end());
  auto at = std::find(order.begin(), order.end(), anchor);
  order.insert(at == order.end() ? at : at + 1, id);
}

void moveBefore(std::vector<std::string>& order, const std::string& id, const std::string& anchor) {
  order.erase(std::remove(order.begin(), order.end(), id), order.end());
  order.insert(std::find(order.begin(), order.end(), anchor), id);
}

// Throws nlohmann's type_error for a value of the wrong type, which reads as the defaults.
std::vector<std::string> stringList(const ui::Json& object, const char* key, bool& present) {
  std::vector<std::string> out;
  auto it = object.find(key);
  present = it != object.end() && !it->is_null();
  if (!present) return out;
  for (const ui::Json& element : it->get_ref<const ui::Json::array_t&>()) {
    out.push_back(element.get<std::string>());
  }
  return out;
}

HomeDashboardSettings decodeObject(const ui::Json& json, bool mobile) {
  const auto& known = HomeDashboardSettings::knownEntries();
  bool hasOrder = false;
  bool ignored = false;
  const std::vector<std::string> stored = stringList(json, "order", hasOrder);
  HomeDashboardSettings out = HomeDashboardSettings::defaults(mobile);
  out.hidden.clear();
  out.order.clear();
  for (const std::string& id : stored) {
    if (contains(known, id) && !contains(out.order, id)) out.order.push_back(id);
  }
  for (const std::string& id : known) {
    if (!contains(out.order, id)) out.order.push_back(id);
  }
  const bool listsMobileHeadlines = hasOrder && contains(stored, "mobile-headlines");
  if (!contains(stored, "shortcuts")) moveAfter(out.order, "shortcuts", "week");
  if (!listsMobileHeadlines) moveAfter(out.order, "mobile-headlines", "headlines");
  if (!hasOrder || !contains(stored, "latest-result")) {
    moveBefore(out.order, "latest-result", "match");
  }
  if (!listsMobileHeadlines) out.hidden.insert("mobile-headlines");
  for (const std::string& id : stringList(json, "hidden", ignored)) {
    if (contains(known, id)) out.hidden.insert(id);
  }
  out.shortcutExtras.clear();
  for (const std::string& id : stringList(json, "shortcutExtras", ignored)) {
    if (contains(HomeDashboardSettings::knownShortcutExtras(), id) &&
        !contains(out.shortcutExtras, id)) {
      out.shortcutExtras.push_back(id);
    }
  }
  auto backdrop = json.find("backdrop");
  out.backdrop = backdrop != json.end() && *backdrop == true;
  auto header = json.find("showClubHeader");
  out.showClubHeader = !(header != json.end() && *header == false);
  return out;
}

}  // namespace

const std::vector<std::string>& HomeDashboardSettings::knownEntries() {
  static const std::vector<std::string> entries = {
      "headlines", "mobile-headlines", "latest-result", "match",   "bids",
      "week",      "shortcuts",        "calendar",      "training", "economy",
      "project",   "city",             "season",        "draft",   "newspaper"};
  return entries;
}

const std::vector<std::string>& HomeDashboardSettings::knownShortcutExtras() {
  static const std::vector<std::string> extras = {"roster", "tactics", "training", "calendar"};
  return extras;
}

HomeDashboardSettings HomeDashboardSettings::defaults(bool mobile) {
  HomeDashboardSettings out;
  out.order = knownEntries();
  out.hidden = mobile ? std::set<std::string>{"training", "economy", "city", "project", "season",
                                              "calendar", "week"}
                      : std::set<std::string>{"mobile-headlines"};
  return out;
}

HomeDashboardSettings HomeDashboardSettings::decode(std::string_view text, bool mobile) {
  if (text.empty()) return defaults(mobile);
  std::optional<ui::Json> json = ui::tryJsonDecode(text);
  if (!json || !json->is_object()) return defaults(mobile);
  try {
    return decodeObject(*json, mobile);
  } catch (const nlohmann::json::exception&) {
    return defaults(mobile);
  }
}

std::string HomeDashboardSettings::encode() const {
  ui::Json hiddenList = ui::Json::array();
  for (const std::string& id : order) {
    if (hidden.count(id) != 0) hiddenList.push_back(id);
  }
  for (const std::string& id : hidden) {
    if (!contains(order, id)) hiddenList.push_back(id);
  }
  return ui::jsonEncode(ui::Json{{"order", order},
                                 {"shortcutExtras", shortcutExtras},
                                 {"hidden", std::move(hiddenList)},
                                 {"backdrop", backdrop},
                                 {"showClubHeader", showClubHeader}});
}

HomeDashboardSettings HomeDashboardSettings::copyWith(
    std::optional<std::vector<std::string>> newOrder, std::optional<std::set<std::string>> newHidden,
    std::optional<std::vector<std::string>> newExtras, std::optional<bool> newBackdrop,
    std::optional<bool> newShowClubHeader) const {
  HomeDashboardSettings out = *this;
  if (newOrder) out.order = std::move(*newOrder);
  if (newHidden) out.hidden = std::move(*newHidden);
  if (newExtras) out.shortcutExtras = std::move(*newExtras);
  if (newBackdrop) out.backdrop = *newBackdrop;
  if (newShowClubHeader) out.showClubHeader = *newShowClubHeader;
  return out;
}

HomeDashboardSettings moveDashboardEntry(const HomeDashboardSettings& draft,
                                         const std::set<std::string>& movable,
                                         std::string_view id, int delta) {
  std::vector<std::string> movableOrder;
  for (const std::string& entry : draft.order) {
    if (movable.count(entry) != 0) movableOrder.push_back(entry);
  }
  auto at = std::find(movableOrder.begin(), movableOrder.end(), id);
  if (at == movableOrder.end()) return draft;
  const long target = static_cast<long>(at - movableOrder.begin()) + delta;
  if (target < 0 || target >= static_cast<long>(movableOrder.size())) return draft;
  const std::string neighbour = movableOrder[static_cast<std::size_t>(target)];
  const std::string moved(id);
  std::vector<std::string> order = draft.order;
  if (delta < 0) {
    moveBefore(order, moved, neighbour);
  } else {
    moveAfter(order, moved, neighbour);
  }
  return draft.copyWith(std::move(order));
}

HomeDashboardSettings setDashboardEntryVisible(const HomeDashboardSettings& draft,
                                               std::string_view id, bool visible) {
  std::set<std::string> hidden = draft.hidden;
  if (visible) {
    hidden.erase(std::string(id));
  } else {
    hidden.insert(std::string(id));
  }
  return draft.copyWith(std::nullopt, std::move(hidden));
}

HomeDashboardSettings setDashboardShortcutExtra(const HomeDashboardSettings& draft,
                                                std::string_view id, bool on) {
  std::vector<std::string> extras = draft.shortcutExtras;
  if (on) {
    extras.emplace_back(id);
  } else {
    extras.erase(std::remove(extras.begin(), extras.end(), id), extras.end());
  }
  return draft.copyWith(std::nullopt, std::nullopt, std::move(extras));
}

}  // namespace hf
