#include "toolkit/foundation/json_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "toolkit/foundation/errors.h"

namespace ui {
namespace {

// Expectations were taken from Node 20's String(n) / JSON.stringify.
TEST(JsNumberToString, MatchesJavaScript) {
  struct Case {
    const char* name;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"small exponent form", 1.5e-7, "1.5e-7"},
      {"1e-7 is exponent form", 1e-7, "1e-7"},
      {"1e-6 is still decimal", 1e-6, "0.000001"},
      {"decimal below 1e-5", 0.000001234, "0.000001234"},
      {"denormal", 5e-324, "5e-324"},
      {"normalised mantissa", 123e-20, "1.23e-18"},
      {"1e21 switches to exponent", 1e21, "1e+21"},
      {"1e20 stays decimal", 1e20, "100000000000000000000"},
      {"trailing zeros from shortest digits", 123456789012345680000.0, "123456789012345680000"},
      {"max double", 1.7976931348623157e308, "1.7976931348623157e+308"},
      {"binary fraction noise", 0.1 + 0.2, "0.30000000000000004"},
      {"one third", 1.0 / 3, "0.3333333333333333"},
      {"2**53", 9007199254740992.0, "9007199254740992"},
      {"2**53 + 2", 9007199254740994.0, "9007199254740994"},
      {"integral double", 100.0, "100"},
      {"negative zero", -0.0, "0"},
      {"negative fraction", -1.5, "-1.5"},
      {"negative exponent form", -1e-7, "-1e-7"},
      {"mixed", 12345.6789, "12345.6789"},
      {"shortest not exact", 4.35, "4.35"},
      {"NaN", std::nan(""), "NaN"},
      {"infinity", std::numeric_limits<double>::infinity(), "Infinity"},
      {"negative infinity", -std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsNumberToString(c.value), c.expected);
  }
}

TEST(JsonEncode, MatchesJsonStringify) {
  struct Case {
    const char* name;
    Json value;
    const char* expected;
  };
  const Case cases[] = {
      {"escapes", Json("a\"b\\c\b\f\n\r\t\x01\x1f\x7f/\xc3\xa9\xf0\x9f\x98\x80\xe2\x80\xa8"),
       "\"a\\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f\x7f/\xc3\xa9\xf0\x9f\x98\x80\xe2\x80\xa8\""},
      {"invalid UTF-8 and an encoded surrogate become U+FFFD",
       Json(std::string("a\xff" "b\xed\xa0\x80" "c\xe2\x82", 9)),
       "\"a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "c\xef\xbf\xbd\""},
      {"non-finite numbers are null",
       Json::array({std::nan(""), std::numeric_limits<double>::infinity()}), "[null,null]"},
      {"64-bit integers exactly",
       Json::array({std::int64_t{-9007199254740993}, std::uint64_t{18446744073709551615u}}),
       "[-9007199254740993,18446744073709551615]"},
      {"doubles like JavaScript", Json::array({100.0, -0.0, 1e21, 0.1}), "[100,0,1e+21,0.1]"},
      {"insertion order and nesting",
       Json::parse(R"({"b":1,"a":[true,{},[]],"c":{"d":null}})"),
       R"({"b":1,"a":[true,{},[]],"c":{"d":null}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonEncode(c.value), c.expected);
  }
}

TEST(JsonEncodePretty, MatchesJsonStringifyWithIndent) {
  const Json value = Json::parse(R"({"b":1,"a":[1,{},[]],"c":{"d":null}})");
  EXPECT_EQ(jsonEncodePretty(value),
            "{\n  \"b\": 1,\n  \"a\": [\n    1,\n    {},\n    []\n  ],\n  \"c\": {\n"
            "    \"d\": null\n  }\n}");
  EXPECT_EQ(jsonEncodePretty(Json::array({Json::array()}), 4), "[\n    []\n]");
  EXPECT_EQ(jsonEncodePretty(value, 0), jsonEncode(value));
}

TEST(JsonDecode, RoundTripsAndKeepsOrder) {
  const std::string text = R"({"z":1,"a":[1.5,-2,"x\u00e9\ud83d\ude00"],"m":{}})";
  const Json value = jsonDecode(text);
  EXPECT_EQ(value.begin().key(), "z");
  EXPECT_EQ(value["a"][2], "x\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(jsonEncode(value), R"({"z":1,"a":[1.5,-2,"xé😀"],"m":{}})");
}

TEST(JsonDecode, RejectsBadInputWithAClearMessage) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"truncated", R"({"a":)", "Invalid JSON: parse error at line 1, column 6"},
      {"trailing garbage", "[1] x", "Invalid JSON: parse error at line 1, column 5"},
      {"empty", "", "Invalid JSON: parse error at line 1, column 1"},
      {"single quotes", "{'a':1}", "Invalid JSON: parse error at line 1, column 2"},
      {"too deep", std::string(600, '[') + std::string(600, ']'),
       "Invalid JSON: nesting deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      jsonDecode(c.text);
      ADD_FAILURE() << "no FormatException";
    } catch (const FormatException& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_FALSE(tryJsonDecode(c.text).has_value());
  }
}

}  // namespace
}  // namespace ui
