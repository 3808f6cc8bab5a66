#include "toolkit/state/async_value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "toolkit/foundation/errors.h"

namespace ui {
namespace {

std::string branch(const AsyncValue<int>& v) {
  return v.when([](const int& x) { return "data " + std::to_string(x); },
                [](std::exception_ptr) { return std::string("error"); },
                [] { return std::string("loading"); });
}

TEST(AsyncValue, StatesCarryThePreviousValueAcrossReloadsAndErrors) {
  const auto failure = std::make_exception_ptr(std::runtime_error("down"));
  const auto data = AsyncValue<int>::data(7);
  const auto reloading = AsyncValue<int>::loading().copyWithPrevious(data);
  const auto failed = AsyncValue<int>::error(failure).copyWithPrevious(data);
  const auto retrying = AsyncValue<int>::loading().copyWithPrevious(failed);

  struct Case {
    const char* name;
    AsyncValue<int> value;
    bool loading, refreshing, hasValue, hasError;
    const char* branch;
  };
  const Case cases[] = {
      {"first load", AsyncValue<int>::loading(), true, false, false, false, "loading"},
      {"data", data, false, false, true, false, "data 7"},
      {"reload keeps the value", reloading, true, true, true, false, "data 7"},
      {"error keeps the value", failed, false, false, true, true, "error"},
      {"retry after an error keeps both", retrying, true, true, true, true, "error"},
      {"plain error", AsyncValue<int>::error(failure), false, false, false, true, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.isLoading(), c.loading);
    EXPECT_EQ(c.value.isRefreshing(), c.refreshing);
    EXPECT_EQ(c.value.hasValue(), c.hasValue);
    EXPECT_EQ(c.value.hasError(), c.hasError);
    EXPECT_EQ(branch(c.value), c.branch);
    if (c.hasValue) {
      EXPECT_EQ(*c.value.valueOrNull(), 7);
    }
  }
  EXPECT_THROW(failed.requireValue(), std::runtime_error);
  EXPECT_THROW(AsyncValue<int>::loading().requireValue(), StateError);
  EXPECT_EQ(reloading.requireValue(), 7);
}

TEST(AsyncValue, WhenDataMapsTheValueAndKeepsTheKind) {
  const auto failure = std::make_exception_ptr(std::runtime_error("down"));
  const auto reloading = AsyncValue<int>::loading().copyWithPrevious(AsyncValue<int>::data(2));
  const auto mapped = reloading.whenData([](int x) { return std::to_string(x * 10); });
  EXPECT_TRUE(mapped.isRefreshing());
  EXPECT_EQ(*mapped.valueOrNull(), "20");

  const auto failed = AsyncValue<int>::error(failure).whenData([](int x) { return x + 1; });
  EXPECT_EQ(failed.error(), failure);
  EXPECT_FALSE(failed.hasValue());

  const auto thrown = AsyncValue<int>::data(1).whenData([](int) -> int { throw std::logic_error("bad"); });
  ASSERT_TRUE(thrown.hasError());
  EXPECT_FALSE(thrown.isLoading());
}

TEST(AsyncValue, EqualityComparesKindValueAndErrorObject) {
  const auto failure = std::make_exception_ptr(std::runtime_error("x"));
  EXPECT_EQ(AsyncValue<int>::data(1), AsyncValue<int>::data(1));
  EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::data(2));
  EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::loading().copyWithPrevious(AsyncValue<int>::data(1)));
  EXPECT_EQ(AsyncValue<int>::error(failure), AsyncValue<int>::error(failure));
  EXPECT_NE(AsyncValue<int>::error(failure),
            AsyncValue<int>::error(std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_EQ(AsyncValue<int>::loading(), AsyncValue<int>());
}

}  // namespace
}  // namespace ui
