#include "app/utils/url_parts.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(UrlParts, ParsesAbsoluteUrls) {
  const auto url = parseAbsoluteUrl("HTTPS://Auth.Example.com:8443/a/b?x=1&y=a%20b+c");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->host, "auth.example.com");
  EXPECT_EQ(url->port, 8443);
  EXPECT_EQ(url->path, "/a/b");
  EXPECT_EQ(url->origin(), "https://auth.example.com:8443");
  EXPECT_EQ(url->queryParameters().at("y"), "a b c");
  EXPECT_FALSE(parseAbsoluteUrl("/relative"));
  EXPECT_FALSE(parseAbsoluteUrl("mailto:a@b.c"));
}

TEST(UrlParts, OriginsAndEncoding) {
  EXPECT_TRUE(sameOrigin("https://a.io/x", "https://A.io:443/y"));
  EXPECT_FALSE(sameOrigin("https://a.io/x", "http://a.io/x"));
  EXPECT_FALSE(sameOrigin("https://a.io/x", "https://a.io.evil.com/x"));
  EXPECT_EQ(queryComponent("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(encodeQuery({{"return_to", "http://x/?s=1"}, {"k", ""}}),
            "return_to=http%3A%2F%2Fx%2F%3Fs%3D1&k=");
}

}  // namespace
}  // namespace hf
