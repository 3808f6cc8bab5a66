#include "app/utils/list_preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

TEST(ListPreferences, DecodeDropsWhatIsOutOfBounds) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  ui::Json big = ui::Json::object();
  for (int i = 0; i < 257; ++i) big["t" + std::to_string(i)] = {{"pageSize", 5}};
  ui::Json kept = big;
  kept.erase("t256");
  ui::Json filters = ui::Json::object();
  for (int i = 0; i < 33; ++i) filters["f" + std::to_string(i)] = "x";
  const Case cases[] = {
      {"not JSON", "{", "{}"},
      {"not an object", "[1]", "{}"},
      {"257 tables", ui::jsonEncode(big), "{}"},
      {"256 tables kept", ui::jsonEncode(kept), ui::jsonEncode(kept)},
      {"bad members dropped singly, empty entries dropped",
       R"({"a":{"pageSize":0,"mode":"avg"},"b":{"sort":null,"x":1},"c":{"sort":"bad sort","pageSize":100,"mode":"perGame"},"Upper":{"pageSize":5}})",
       R"({"b":{"sort":null},"c":{"pageSize":100,"mode":"perGame"}})"},
      {"33 filters dropped as a whole",
       ui::jsonEncode(ui::Json{{"t", {{"filters", filters}, {"pageSize", 20}}}}),
       R"({"t":{"pageSize":20}})"},
      {"a 513-character filter value dropped",
       ui::jsonEncode(ui::Json{{"t", {{"filters", {{"q", std::string(513, 'x')}}}}}}), "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListPreferences::decode(c.text).encode(), c.expected);
  }
  // Over 32768 characters.
  std::string longText = R"({"t":{"mode":"totals"},"x":")" + std::string(32768, 'a') + "\"}";
  EXPECT_EQ(ListPreferences::decode(longText).encode(), "{}");
}

TEST(ListPreferences, SetMovesTheTableLastAndEvictsTheOldest) {
  ListPreferences value;
  for (int i = 0; i < 256; ++i) value = value.setSort("t" + std::to_string(i), "asc:name");
  value = value.setSort("t0", "desc:age");  // moves t0 last, nothing evicted
  EXPECT_EQ(value.tables().size(), 256u);
  EXPECT_EQ(value.tables().begin().key(), "t1");
  value = value.setSort("t256", "asc:x");
  EXPECT_EQ(value.tables().size(), 256u);
  EXPECT_FALSE(value.hasSort("t1"));
  EXPECT_EQ(value.sortFor("t0", std::nullopt), "desc:age");
  EXPECT_EQ(value.setSort("Bad", "asc:x"), value);
  // An out-of-range page size is dropped again.
  EXPECT_FALSE(value.set("t9", "pageSize", 0).tables()["t9"].contains("pageSize"));
}

TEST(ListPreferences, StoredSortReadsDirectionAndFallsBack) {
  const TableSort fallback{"name", TableSortDirection::asc};
  ListPreferences value = ListPreferences::decode(
      R"({"a":{"sort":"desc:age"},"b":{"sort":null},"c":{"sort":"age"},"d":{"pageSize":10}})");
  EXPECT_EQ(storedTableSort(value, "a", fallback), (TableSort{"age", TableSortDirection::desc}));
  EXPECT_EQ(storedTableSort(value, "b", fallback), std::nullopt);
  EXPECT_EQ(storedTableSort(value, "c", fallback), fallback);
  EXPECT_EQ(storedTableSort(value, "d", fallback), fallback);
  EXPECT_EQ(value.sortFor("c", "x"), "age");
  EXPECT_EQ(marketPlayerCardsSort(value), (MarketPlayerCardsSort{false, std::nullopt}));
}

TEST(ListPreferences, FixedTablesReadTheirDefaults) {
  ListPreferences value;
  EXPECT_EQ(leagueStatisticsMode(value), "totals");
  EXPECT_EQ(economyTransactionsPageSize(value), 10);
  value = setEconomyTransactionsPageSize(value, 25);
  EXPECT_EQ(shownEconomyTransactionsPageSize(value), 25);
  EXPECT_EQ(shownEconomyTransactionsPageSize(setEconomyTransactionsPageSize(value, 12)), 10);
  value = value.set("league.statistics", "mode", "perGame");
  EXPECT_EQ(leagueStatisticsMode(value), "perGame");
  value = value.setFilters("market.players", {{"position", "pg"}});
  EXPECT_EQ(value.filtersFor("market.players"),
            (std::map<std::string, std::string>{{"position", "pg"}}));
}

}  // namespace
}  // namespace hf
