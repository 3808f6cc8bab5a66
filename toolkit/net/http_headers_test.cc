#include "toolkit/net/http_headers.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(HttpHeaders, NamesAreCaseInsensitiveAndOrderIsKept) {
  HttpHeaders headers{{"Accept", "a"}, {"X-Token", "1"}};
  headers.add("accept", "b");
  EXPECT_EQ(headers.get("ACCEPT"), "a");
  EXPECT_EQ(headers.getAll("Accept"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(headers.get("Missing").has_value());

  headers.set("x-token", "2");
  EXPECT_EQ(headers.getAll("X-Token"), std::vector<std::string>{"2"});
  EXPECT_EQ(headers.entries().back(), (HttpHeaders::Entry{"x-token", "2"}));

  EXPECT_TRUE(headers.remove("ACCEPT"));
  EXPECT_FALSE(headers.remove("Accept"));
  EXPECT_FALSE(headers.contains("accept"));
  EXPECT_EQ(headers.size(), 1u);
}

}  // namespace
}  // namespace ui
