#include "app/config/api_settings.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(ApiSettings, OnlyHttpsOrLoopbackHttpOriginsAreAllowed) {
  const std::pair<const char*, bool> cases[] = {
      {"https://api.example.com", true},
      {"https://api.example.com:8443", true},
      {"http://127.0.0.1:4010", true},
      {"http://localhost", true},
      {"http://[::1]:80", true},
      {"http://api.example.com", false},
      {"http://127.0.0.1.example.com", false},
      {"https://api.example.com/v1", false},
      {"https://user@api.example.com", false},
      {"ftp://api.example.com", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& [origin, allowed] : cases) {
    SCOPED_TRACE(origin);
    EXPECT_EQ(isAllowedApiOrigin(origin), allowed);
  }
  EXPECT_TRUE(isAllowedApiOrigin(apiBaseAddress()));
}

TEST(ApiSettings, BuildLabelStartsWithTheBuildIdentifier) {
  const std::string label = buildLabel();
  EXPECT_NE(label.find(" \u00B7 "), std::string::npos);
  EXPECT_EQ(label.find(' '), label.find(" \u00B7 "));
}

TEST(ApiSettings, AccessHeadersAreParsedOrRejectedWhole) {
  std::string problem;
  auto headers = parseAccessHeaders(R"({"CF-Access-Client-Id":"id.access","CF-Access-Client-Secret":"s3cret"})",
                                    &problem);
  ASSERT_TRUE(headers.has_value());
  EXPECT_EQ(*headers, (AccessHeaders{{"CF-Access-Client-Id", "id.access"},
                                     {"CF-Access-Client-Secret", "s3cret"}}));
  EXPECT_EQ(parseAccessHeaders("  ", &problem), AccessHeaders{});

  struct Case {
    const char* name;
    const char* text;
    const char* problem;
  };
  const Case rejected[] = {
      {"not JSON", "CF-Access-Client-Id: x", "not a JSON object of header names to texts"},
      {"a list", "[1]", "not a JSON object of header names to texts"},
      {"bad name", R"({"Bad Name":"x"})", "\"Bad Name\" is not a header name"},
      {"reserved name", R"({"authorization":"Bearer x"})",
       "\"authorization\" is set by the client itself"},
      {"line break in a value", R"({"X-A":"a\r\nX-B: b"})",
       "the value of \"X-A\" is not a single-line text"},
      {"number value", R"({"X-A":1})", "the value of \"X-A\" is not a single-line text"},
  };
  for (const Case& c : rejected) {
    SCOPED_TRACE(c.name);
    problem.clear();
    EXPECT_EQ(parseAccessHeaders(c.text, &problem), std::nullopt);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace hf
