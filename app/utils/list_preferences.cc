#include "app/utils/list_preferences.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::size_t kMaxFilters = 32;
constexpr std::size_t kMaxFilterValueChars = 512;

const ui::RegExp& idPattern() {
  static const ui::RegExp pattern("^[a-z0-9][a-z0-9._-]{0,127}$");
  return pattern;
}

const ui::RegExp& sortPattern() {
  static const ui::RegExp pattern("^(?:(?:asc|desc):)?[a-zA-Z0-9_.-]{1,64}$");
  return pattern;
}

bool isValidFilters(const ui::Json& filters) {
  if (!filters.is_object() || filters.size() > kMaxFilters) return false;
  for (auto it = filters.begin(); it != filters.end(); ++it) {
    if (!idPattern().test(it.key())) return false;
    if (!it.value().is_string()) return false;
    if (ui::utf16Length(it.value().get_ref<const std::string&>()) > kMaxFilterValueChars) {
      return false;
    }
  }
  return true;
}

ui::Json normalisedEntry(const ui::Json& raw) {
  ui::Json entry = ui::Json::object();
  if (auto sort = raw.find("sort"); sort != raw.end()) {
    if (sort->is_null() ||
        (sort->is_string() && sortPattern().test(sort->get_ref<const std::string&>()))) {
      entry["sort"] = *sort;
    }
  }
  if (auto pageSize = raw.find("pageSize"); pageSize != raw.end()) {
    if (pageSize->is_number_integer()) {
      const long long n = pageSize->get<long long>();
      if (n >= 1 && n <= 100) entry["pageSize"] = static_cast<int>(n);
    }
  }
  if (auto mode = raw.find("mode"); mode != raw.end()) {
    if (*mode == "totals" || *mode == "perGame") entry["mode"] = *mode;
  }
  if (auto filters = raw.find("filters"); filters != raw.end() && isValidFilters(*filters)) {
    entry["filters"] = *filters;
  }
  return entry;
}

}  // namespace

ListPreferences::ListPreferences() : tables_(std::make_shared<const ui::Json>(ui::Json::object())) {}

ListPreferences::ListPreferences(const ui::Json& tables)
    : tables_(std::make_shared<const ui::Json>(tables)) {}

ListPreferences ListPreferences::decode(std::string_view text) {
  if (ui::utf16Length(text) > kMaxChars) return ListPreferences();
  std::optional<ui::Json> parsed = ui::tryJsonDecode(text);
  if (!parsed || !parsed->is_object() || parsed->size() > kMaxTables) return ListPreferences();
  ui::Json tables = ui::Json::object();
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    if (!idPattern().test(it.key()) || !it.value().is_object()) continue;
    ui::Json entry = normalisedEntry(it.value());
    if (entry.empty()) continue;
    tables[it.key()] = std::move(entry);
  }
  return ListPreferences(tables);
}

std::string ListPreferences::encode() const { return ui::jsonEncode(*tables_); }

const ui::Json& ListPreferences::tables() const { return *tables_; }

const ui::Json* ListPreferences::entry(std::string_view tableId) const {
  auto it = tables_->find(std::string(tableId));
  return it == tables_->end() ? nullptr : &*it;
}

ListPreferences ListPreferences::set(std::string_view tableId, std::string_view key,
                                     const ui::Json& value) const {
  if (!idPattern().test(tableId)) return *this;
  ui::Json tables = *tables_;
  ui::Json entry = ui::Json::object();
  const std::string id(tableId);
  if (auto it = tables.find(id); it != tables.end()) {
    entry = *it;
    tables.erase(id);
  }
  entry[std::string(key)] = value;
  tables[id] = std::move(entry);
  std::string text = ui::jsonEncode(tables);
  while (!tables.empty() && (tables.size() > kMaxTables || ui::utf16Length(text) > kMaxChars)) {
    tables.erase(tables.begin());
    text = ui::jsonEncode(tables);
  }
  return decode(text);
}

ListPreferences ListPreferences::setSort(std::string_view tableId,
                                         std::optional<std::string> sort) const {
  return set(tableId, "sort", sort ? ui::Json(*sort) : ui::Json(nullptr));
}

ListPreferences ListPreferences::setFilters(
    std::string_view tableId, const std::map<std::string, std::string>& filters) const {
  ui::Json object = ui::Json::object();
  for (const auto& [k, v] : filters) object[k] = v;
  return set(tableId, "filters", object);
}

bool ListPreferences::hasSort(std::string_view tableId) const {
  const ui::Json* e = entry(tableId);
  return e != nullptr && e->contains("sort");
}

std::optional<std::string> ListPreferences::sortFor(std::string_view tableId,
                                                    std::optional<std::string> fallback) const {
  if (!hasSort(tableId)) return fallback;
  const ui::Json& sort = entry(tableId)->at("sort");
  if (sort.is_null()) return std::nullopt;
  return sort.get<std::string>();
}

std::optional<std::map<std::string, std::string>> ListPreferences::filtersFor(
    std::string_view tableId) const {
  const ui::Json* e = entry(tableId);
  if (e == nullptr) return std::nullopt;
  auto it = e->find("filters");
  if (it == e->end()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (auto f = it->begin(); f != it->end(); ++f) out[f.key()] = f.value().get<std::string>();
  return out;
}

bool ListPreferences::operator==(const ListPreferences& other) const {
  return *tables_ == *other.tables_;
}

std::optional<TableSort> storedTableSort(const ListPreferences& value, std::string_view tableId,
                                         std::optional<TableSort> fallback) {
  if (!value.hasSort(tableId)) return fallback;
  std::optional<std::string> sort = value.sortFor(tableId, std::nullopt);
  if (!sort) return std::nullopt;
  const std::size_t colon = sort->find(':');
  if (colon == std::string::npos) return fallback;
  const std::string prefix = sort->substr(0, colon);
  if (prefix != "asc" && prefix != "desc") return fallback;
  return TableSort{sort->substr(colon + 1),
                   prefix == "asc" ? TableSortDirection::asc : TableSortDirection::desc};
}

std::string leagueStatisticsMode(const ListPreferences& value) {
  auto table = value.tables().find("league.statistics");
  if (table != value.tables().end()) {
    if (auto mode = table->find("mode"); mode != table->end()) return mode->get<std::string>();
  }
  return "totals";
}

int economyTransactionsPageSize(const ListPreferences& value) {
  auto table = value.tables().find("economy.transactions");
  if (table != value.tables().end()) {
    if (auto size = table->find("pageSize"); size != table->end()) return size->get<int>();
  }
  return 10;
}

ListPreferences setEconomyTransactionsPageSize(const ListPreferences& value, int n) {
  return value.set("economy.transactions", "pageSize", n);
}

int shownEconomyTransactionsPageSize(const ListPreferences& value) {
  const int stored = economyTransactionsPageSize(value);
  return stored >= 10 && stored <= 50 && stored % 5 == 0 ? stored : 10;
}

MarketPlayerCardsSort marketPlayerCardsSort(const ListPreferences& value) {
  return {value.hasSort("market.player-cards"),
          value.sortFor("market.player-cards", std::nullopt)};
}

}  // namespace hf
