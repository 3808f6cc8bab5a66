#include "plugins/url_launcher/url_policy.h"

#include <gtest/gtest.h>

namespace hf::plugins {
namespace {

TEST(UrlPolicy, OpensOnlyHttpsLoopbackHttpAndMailto) {
  struct Case {
    const char* name;
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https with host", "https://hoopforge.example/play/#watch", true},
      {"https upper-case scheme", "HTTPS://hoopforge.example/", true},
      {"https with port and query", "https://a.example:8443/x?y=1", true},
      {"https without host", "https:///path", false},
      {"http loopback ipv4", "http://127.0.0.1:4000/callback?code=1", true},
      {"http loopback range", "http://127.8.9.10/", true},
      {"http localhost", "http://localhost:8080/", true},
      {"http loopback ipv6", "http://[::1]:9000/", true},
      {"http remote host", "http://hoopforge.example/", false},
      {"http look-alike host", "http://127.0.0.1.evil.example/", false},
      {"mailto with address", "mailto:appeals@hoopforge.example?subject=Staff", true},
      {"mailto without address", "mailto:", false},
      {"file", "file:///etc/passwd", false},
      {"javascript", "javascript:alert(1)", false},
      {"custom scheme", "steam://run/1", false},
      {"relative", "/play/", false},
      {"empty", "", false},
      {"space inside", "https://a.example/a b", false},
      {"newline inside", "https://a.example/\nx", false},
      {"option-like", "--help", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!urlRefusalReason(c.url).has_value(), c.opened);
  }
}

TEST(UrlPolicy, RefusalNamesTheScheme) {
  EXPECT_EQ(urlRefusalReason("ftp://files.example/x"),
            std::optional<std::string>("Links of the scheme \"ftp\" are not opened"));
}

}  // namespace
}  // namespace hf::plugins
