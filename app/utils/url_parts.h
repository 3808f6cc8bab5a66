// Absolute URL parsing and query encoding for code that must compare origins or build query
// strings (identity flows, the browser sign-in return address, remote asset addresses).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hf {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case; IPv6 without brackets
  int port = -1;       // explicit port, -1 when absent
  std::string path;    // as written (percent-encoded), "" when absent
  std::optional<std::string> query;  // without "?", as written

  // The port in effect: the explicit one, else 80 for http and 443 for https (-1 otherwise).
  int effectivePort() const;
  // scheme "://" host [":" port], the port only when explicit and not the scheme's default.
  std::string origin() const;
  // The decoded query parameters (a repeated name keeps its last value).
  std::map<std::string, std::string> queryParameters() const;
};

// Parts of an absolute URL with a host; none for anything else.
std::optional<UrlParts> parseAbsoluteUrl(std::string_view url);

// True when both URLs are absolute and share scheme, host and effective port.
bool sameOrigin(std::string_view a, std::string_view b);

// Percent-encodes a query component: everything except ALPHA DIGIT "-._~".
std::string queryComponent(std::string_view text);

// "a=1&b=2" from pairs, each part encoded by queryComponent.
std::string encodeQuery(const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace hf
