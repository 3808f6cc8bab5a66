// Per-table list settings (sort, page size, statistics mode, filters) kept in one bounded
// value: at most 256 tables and 32768 characters of JSON, the most recently changed table
// last. Decoding never fails: anything out of bounds is dropped. Immutable value; any thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/foundation/json.h"

namespace hf {

enum class TableSortDirection { asc, desc };

struct TableSort {
  std::string column;
  TableSortDirection direction = TableSortDirection::asc;
  bool operator==(const TableSort&) const = default;
};

class ListPreferences {
 public:
  static constexpr std::size_t kMaxTables = 256;
  static constexpr std::size_t kMaxChars = 32768;

  // The empty value.
  ListPreferences();

  // The normalised value of a stored text; the empty value for anything unusable.
  static ListPreferences decode(std::string_view text);
  // The JSON text of the tables, in their order.
  std::string encode() const;

  // Table id -> entry object (keys among "sort", "pageSize", "mode", "filters").
  const ui::Json& tables() const;

  // A new value with `key` of `tableId` set to `value` and the table moved last; the least
  // recently changed tables are evicted to keep the bounds. An invalid table id changes
  // nothing; an out-of-bounds entry value is dropped again.
  ListPreferences set(std::string_view tableId, std::string_view key, const ui::Json& value) const;
  // `sort` null stores an explicit "unsorted".
  ListPreferences setSort(std::string_view tableId, std::optional<std::string> sort) const;
  ListPreferences setFilters(std::string_view tableId,
                             const std::map<std::string, std::string>& filters) const;

  // True when the table's entry holds "sort", even a null one.
  bool hasSort(std::string_view tableId) const;
  // The stored sort (null = explicitly unsorted) when hasSort, else `fallback`.
  std::optional<std::string> sortFor(std::string_view tableId,
                                     std::optional<std::string> fallback) const;
  std::optional<std::map<std::string, std::string>> filtersFor(std::string_view tableId) const;

  bool operator==(const ListPreferences& other) const;

 private:
  explicit ListPreferences(const ui::Json& tables);
  const ui::Json* entry(std::string_view tableId) const;

  std::shared_ptr<const ui::Json> tables_;
};

// The stored sort of a table as a TableSort: `fallback` without a stored sort or for a text
// without a valid "asc:"/"desc:" prefix; nullopt for an explicitly unsorted table.
std::optional<TableSort> storedTableSort(const ListPreferences& value, std::string_view tableId,
                                         std::optional<TableSort> fallback);

// "mode" of "league.statistics"; "totals" when absent.
std::string leagueStatisticsMode(const ListPreferences& value);
// "pageSize" of "economy.transactions"; 10 when absent.
int economyTransactionsPageSize(const ListPreferences& value);
ListPreferences setEconomyTransactionsPageSize(const ListPreferences& value, int n);
// The page size the economy transactions list shows for a stored one: itself when it is one
// of 10, 15, ... 50, else 10.
int shownEconomyTransactionsPageSize(const ListPreferences& value);

// (hasSort, sortFor) of "market.player-cards".
struct MarketPlayerCardsSort {
  bool hasSort = false;
  std::optional<std::string> sort;
  bool operator==(const MarketPlayerCardsSort&) const = default;
};
MarketPlayerCardsSort marketPlayerCardsSort(const ListPreferences& value);

}  // namespace hf
