#include "app/api/json_fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace hf {
namespace {

using ui::Json;

TEST(JsonFields, StringReadersTakeTextsNumbersAndBooleans) {
  struct Case {
    const char* name;
    Json value;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"text", "abc", "abc"},
      {"integer", 42, "42"},
      {"negative integer", -7, "-7"},
      {"fraction", 2.5, "2.5"},
      {"integral float keeps its fraction", 3.0, "3.0"},
      {"large float", 1e21, "1e+21"},
      {"boolean", true, "true"},
      {"null", nullptr, std::nullopt},
      {"list", Json::array({1}), std::nullopt},
      {"map", Json::object({{"a", 1}}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonStringOrNull(c.value), c.expected);
    EXPECT_EQ(jsonString(c.value), c.expected.value_or(""));
    EXPECT_EQ(jsonString(c.value, "fb"), c.expected.value_or("fb"));
  }
}

TEST(JsonFields, NumberReadersParseNumericTexts) {
  struct Case {
    const char* name;
    Json value;
    std::optional<double> num;
    std::optional<std::int64_t> integer;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"integer", 42, 42, 42},
      {"float truncates toward zero", 2.9, 2.9, 2},
      {"negative float truncates toward zero", -2.9, -2.9, -2},
      {"padded text", " 12 ", 12, 12},
      {"exponent text", "1e3", 1000, 1000},
      {"fraction text", "7.5", 7.5, 7},
      {"negative fraction text", "-3.7", -3.7, -3},
      {"hex text", "0x1F", 31, 31},
      {"signed hex text", "-0x10", -16, -16},
      {"leading dot", ".5", 0.5, 0},
      {"NaN text", "NaN", nan, std::nullopt},
      {"Infinity text", "Infinity", inf, std::nullopt},
      {"negative Infinity text", "-Infinity", -inf, std::nullopt},
      {"integer beyond 64 bits reads as float", "18446744073709551617", 1.8446744073709552e19,
       std::numeric_limits<std::int64_t>::max()},
      {"exact 64-bit integer", "9007199254740993", 9007199254740992.0, 9007199254740993},
      {"word", "abc", std::nullopt, std::nullopt},
      {"empty text", "", std::nullopt, std::nullopt},
      {"dangling exponent", "1e", std::nullopt, std::nullopt},
      {"boolean", true, std::nullopt, std::nullopt},
      {"null", nullptr, std::nullopt, std::nullopt},
      {"list", Json::array({1}), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto num = jsonNumOrNull(c.value);
    ASSERT_EQ(num.has_value(), c.num.has_value());
    if (num && std::isnan(*c.num)) {
      EXPECT_TRUE(std::isnan(*num));
    } else if (num) {
      EXPECT_DOUBLE_EQ(*num, *c.num);
    }
    EXPECT_EQ(tryJsonInt(c.value), c.integer);
    EXPECT_EQ(jsonInt(c.value), c.integer.value_or(0));
    EXPECT_EQ(jsonInt(c.value, -1), c.integer.value_or(-1));
  }
  EXPECT_EQ(jsonNum(Json("abc")), 0);
  EXPECT_EQ(jsonNum(Json(nullptr), 5.5), 5.5);
  EXPECT_EQ(jsonNum(Json(std::numeric_limits<std::uint64_t>::max())), 1.8446744073709552e19);
}

TEST(JsonFields, BoolAcceptsOnlyRealBooleans) {
  EXPECT_TRUE(jsonBool(Json(true)));
  EXPECT_FALSE(jsonBool(Json("true")));
  EXPECT_FALSE(jsonBool(Json(1)));
  EXPECT_TRUE(jsonBool(Json(nullptr), true));
  EXPECT_FALSE(jsonBool(Json(false), true));
}

TEST(JsonFields, MapGivesTheObjectItselfOrAReadOnlyEmptyOne) {
  const Json object = {{"a", 1}};
  EXPECT_EQ(&jsonMap(object), &object);
  const Json& empty = jsonMap(Json("text"));
  EXPECT_TRUE(empty.is_object());
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(jsonField(object, "a") == 1);
  EXPECT_TRUE(jsonField(object, "missing").is_null());
  EXPECT_TRUE(jsonField(Json::array({1}), "a").is_null());
}

TEST(JsonFields, ListReadersDecodeEveryItemOrNone) {
  int calls = 0;
  auto count = [&calls](const Json& item) {
    ++calls;
    return item.is_null() ? -1 : jsonInt(item);
  };
  EXPECT_TRUE(jsonList(Json(nullptr), count).empty());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(jsonListOrNull(Json::object(), count).has_value());

  EXPECT_EQ(jsonList(Json::array({4, nullptr}), count), (std::vector<std::int64_t>{4, -1}));
  EXPECT_EQ(calls, 2);
  // The readers themselves serve as item readers.
  EXPECT_EQ(jsonList(Json::array({"1", 2.7}), jsonInt), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(jsonList(Json::array({1, "a"}), jsonString), (std::vector<std::string>{"1", "a"}));
}

TEST(JsonFields, ListFieldReadsTheValueOrItsMember) {
  EXPECT_EQ(jsonListField(Json::array({1, 2}), "items", jsonInt),
            (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(jsonListField(Json{{"items", {3}}}, "items", jsonInt), (std::vector<std::int64_t>{3}));
  EXPECT_TRUE(jsonListField(Json{{"items", "3"}}, "items", jsonInt).empty());
  EXPECT_TRUE(jsonListField(Json(7), "items", jsonInt).empty());
}

TEST(JsonFields, ObjectOrNullDecodesOnlyObjects) {
  auto name = [](const Json& m) { return jsonString(jsonField(m, "name")); };
  EXPECT_EQ(jsonObjectOrNull(Json{{"name", "Ada"}}, name), "Ada");
  EXPECT_EQ(jsonObjectOrNull(Json::array(), name), std::nullopt);
  EXPECT_EQ(jsonObjectOrNull(Json("x"), name), std::nullopt);
}

}  // namespace
}  // namespace hf
