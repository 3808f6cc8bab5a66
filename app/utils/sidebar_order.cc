#include "app/utils/sidebar_order.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::size_t kMaxItemKeyLength = 84;
constexpr std::size_t kMaxItems = 100;

const ui::RegExp& entryKeyPattern() {
  static const ui::RegExp pattern(
      "^(page:[a-z0-9-]+|pin:[A-Za-z0-9_.-]+(?:@[A-Za-z0-9_-]+)?)$");
  return pattern;
}

bool isKnownSection(const std::string& id) {
  const auto& all = defaultSidebarSections();
  return std::find(all.begin(), all.end(), id) != all.end();
}

}  // namespace

const std::vector<std::string>& defaultSidebarSections() {
  static const std::vector<std::string> sections = {
      "pinned", "home", "calendar", "manage-club", "competitions", "national-basketball",
      "community"};
  return sections;
}

std::vector<std::string> sidebarSectionOrder(const ui::Json& stored) {
  const ui::Json* list = &stored;
  if (stored.is_object()) {
    static const ui::Json kNull;
    auto it = stored.find("sections");
    list = it == stored.end() ? &kNull : &*it;
  }
  std::vector<std::string> out;
  auto add = [&out](const std::string& id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  const bool isList = list->is_array();
  if (!isList || std::find(list->begin(), list->end(), ui::Json("pinned")) == list->end()) {
    add("pinned");
  }
  if (isList) {
    for (const ui::Json& element : *list) {
      if (!element.is_string()) continue;
      const std::string& id = element.get_ref<const std::string&>();
      if (id == "chat") {
        add("community");
      } else if (isKnownSection(id)) {
        add(id);
      }
    }
  }
  for (const std::string& id : defaultSidebarSections()) add(id);
  return out;
}

SidebarItems sidebarItems(const ui::Json& stored) {
  SidebarItems out;
  if (!stored.is_object()) return out;
  auto items = stored.find("items");
  if (items == stored.end() || !items->is_object()) return out;
  std::set<std::string> seen;
  for (const std::string& section : defaultSidebarSections()) {
    auto member = items->find(section);
    if (member == items->end() || !member->is_array()) continue;
    std::vector<std::string>& kept = out[section];
    for (const ui::Json& element : *member) {
      if (!element.is_string()) continue;
      const std::string& key = element.get_ref<const std::string&>();
      if (ui::utf16Length(key) > kMaxItemKeyLength) continue;
      if (!entryKeyPattern().test(key) || seen.count(key) != 0) continue;
      if (seen.size() >= kMaxItems) continue;
      seen.insert(key);
      kept.push_back(key);
    }
  }
  return out;
}

ui::Json encodeSidebarOrder(const std::vector<std::string>& sections, const SidebarItems& items) {
  ui::Json sectionList = ui::Json::array();
  for (const std::string& id : sidebarSectionOrder(ui::Json(sections))) sectionList.push_back(id);
  if (items.empty()) return sectionList;
  ui::Json itemObject = ui::Json::object();
  for (const std::string& section : defaultSidebarSections()) {
    auto it = items.find(section);
    if (it != items.end()) itemObject[section] = it->second;
  }
  ui::Json normalisedItems = ui::Json::object();
  for (const auto& [section, keys] :
       sidebarItems(ui::Json{{"items", std::move(itemObject)}})) {
    normalisedItems[section] = keys;
  }
  // Section ids in default order, as the reader produced them.
  ui::Json ordered = ui::Json::object();
  for (const std::string& section : defaultSidebarSections()) {
    auto it = normalisedItems.find(section);
    if (it != normalisedItems.end()) ordered[section] = *it;
  }
  return ui::Json{{"sections", std::move(sectionList)}, {"items", std::move(ordered)}};
}

}  // namespace hf
