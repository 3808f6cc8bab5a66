#include "app/nav/js_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace hf {
namespace {

TEST(JsPathString, WritesValuesAsStringDoes) {
  struct Case {
    const char* name;
    ui::Json value;
    const char* expected;
  };
  const Case cases[] = {
      {"integral float", 5.0, "5"},
      {"negative zero", -0.0, "0"},
      {"1e20 in full", 1e20, "100000000000000000000"},
      {"1e21 exponent", 1e21, "1e+21"},
      {"small exponent", 1.5e-7, "1.5e-7"},
      {"fraction", 0.1, "0.1"},
      {"NaN", std::nan(""), "NaN"},
      {"list with null", ui::Json::array({1, nullptr, "x"}), "1,,x"},
      {"map", ui::Json{{"a", 1}}, "[object Object]"},
      {"null", nullptr, "null"},
      {"bool", true, "true"},
      {"negative integer", -12, "-12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsPathString(c.value), c.expected);
  }
}

TEST(UriComponents, EncodeLikeJavaScript) {
  EXPECT_EQ(encodeUriComponent("a b"), "a%20b");
  EXPECT_EQ(encodeUriComponent("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(encodeUriComponent("-_.!~*'()/?#&=+"), "-_.!~*'()%2F%3F%23%26%3D%2B");
  EXPECT_EQ(encodeUriComponent("\xF0\x9F\x8F\x80"), "%F0%9F%8F%80");
  EXPECT_EQ(encodeUriComponent("\xFF"), "%EF%BF%BD");  // invalid UTF-8 as U+FFFD
  EXPECT_EQ(stringifyQuery(ui::Json{{"q", "it's (ok)*!"}}), "q=it%27s%20%28ok%29%2A%21");
  EXPECT_EQ(stringifyQuery(ui::Json{{"b", ""}, {"a", "1"}}), "b=&a=1");
  EXPECT_EQ(stringifyQuery(ui::Json::object()), "");
}

TEST(SafeDecodeComponent, NeverFails) {
  struct Case {
    const char* input;
    std::string expected;
  };
  const Case cases[] = {
      {"a+b", "a+b"},
      {"100%", "100%"},
      {"%zz", "%zz"},
      {"50%25", "50%"},
      {"%E4%B8", "%E4%B8"},
      {"a%20%FFb", "a %FFb"},
      {"%C3%A9%FF", "\xC3\xA9%FF"},
      {"%c3%a9", "\xC3\xA9"},
      {"%", "%"},
      {"%2", "%2"},
      {"caf\xC3\xA9%20x", "caf\xC3\xA9 x"},
      {"%00", std::string("\0", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(safeDecodeComponent(c.input), c.expected);
  }
}

TEST(ParseQueryString, RepeatsSortsAndDecodes) {
  EXPECT_EQ(parseQueryString("?b=2&a=x+y&a=%41"),
            (ui::Json{{"a", ui::Json::array({"x y", "A"})}, {"b", "2"}}));
  EXPECT_EQ(parseQueryString("c%2Bd=1"), (ui::Json{{"c+d", "1"}}));
  EXPECT_EQ(parseQueryString("a&a=2"), (ui::Json{{"a", ui::Json::array({nullptr, "2"})}}));
  EXPECT_EQ(parseQueryString("a=1&a=2&a=3"), (ui::Json{{"a", ui::Json::array({"1", "2", "3"})}}));
  EXPECT_EQ(parseQueryString(std::nullopt), ui::Json::object());
  EXPECT_EQ(parseQueryString("?"), ui::Json::object());
  EXPECT_EQ(parseQueryString("&&x=%zz&"), (ui::Json{{"x", "%zz"}}));
  EXPECT_EQ(parseQueryString("B=1&a=2").begin().key(), "B");  // code-unit order
}

TEST(DeepValueEquals, ComparesByValue) {
  EXPECT_TRUE(deepValueEquals(ui::Json{{"a", {1, 2}}}, ui::Json{{"a", {1.0, 2}}}));
  EXPECT_FALSE(deepValueEquals(ui::Json{{"a", 1}}, ui::Json{{"a", 1}, {"b", nullptr}}));
  EXPECT_TRUE(deepValueEquals(ui::Json{{"a", 1}, {"b", 2}}, ui::Json{{"b", 2}, {"a", 1}}));
  EXPECT_FALSE(deepValueEquals(ui::Json(std::nan("")), ui::Json(1.0)));
  EXPECT_FALSE(deepValueEquals(ui::Json::object(), ui::Json::array()));
  EXPECT_FALSE(deepValueEquals(ui::Json("1"), ui::Json(1)));
  EXPECT_FALSE(orderedDeepEquals(ui::Json{{"a", 1}, {"b", 2}}, ui::Json{{"b", 2}, {"a", 1}}));
  EXPECT_TRUE(orderedDeepEquals(ui::Json(std::nan("")), ui::Json(std::nan(""))));
}

TEST(JsParseInt, ReadsLeadingDigits) {
  EXPECT_EQ(jsParseInt("  -42abc"), ui::Json(-42));
  EXPECT_TRUE(std::isnan(jsParseInt("abc").get<double>()));
  const ui::Json big = jsParseInt("99999999999999999999");
  EXPECT_TRUE(big.is_number_float());
  EXPECT_DOUBLE_EQ(big.get<double>(), 1e20);
  EXPECT_EQ(jsParseInt("+7"), ui::Json(7));
}

}  // namespace
}  // namespace hf
