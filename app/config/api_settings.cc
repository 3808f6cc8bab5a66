#include "app/config/api_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

#include "app/config/build_config.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"

namespace hf {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool isTokenChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isHeaderName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), isTokenChar);
}

// Visible ASCII, space and tab; no CR/LF or other control characters.
bool isHeaderValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u < 0x7f);
  });
}

bool isReservedHeader(std::string_view name) {
  for (std::string_view reserved : {"Authorization", "Cookie", "Host", "Content-Type",
                                    "Content-Length", "X-Request-Once-Id"}) {
    if (equalsIgnoringCase(name, reserved)) return true;
  }
  return false;
}

}  // namespace

std::string apiBaseAddress() { return build_config::kApiBaseUrl; }

std::string accessGatewayDomain() { return build_config::kAccessGatewayDomain; }

std::string clientVersion() { return build_config::kClientVersion; }

std::string buildLabel() {
  return std::string(build_config::kBuildId) + " \u00B7 " + build_config::kBuildTime;
}

bool isAllowedApiOrigin(std::string_view origin) {
  auto hostAndPortValid = [](std::string_view rest, bool loopbackOnly) {
    if (rest.empty() || rest.find_first_of("/?#@ ") != std::string_view::npos) return false;
    std::string_view host = rest;
    if (host.front() == '[') {
      const auto close = host.find(']');
      if (close == std::string_view::npos) return false;
      const std::string_view after = host.substr(close + 1);
      if (!after.empty() && after.front() != ':') return false;
      host = host.substr(0, close + 1);
    } else if (const auto colon = host.find(':'); colon != std::string_view::npos) {
      host = host.substr(0, colon);
    }
    if (host.empty()) return false;
    if (!loopbackOnly) return true;
    return host == "127.0.0.1" || equalsIgnoringCase(host, "localhost") || host == "[::1]";
  };
  constexpr std::string_view kHttps = "https://";
  constexpr std::string_view kHttp = "http://";
  if (origin.size() > kHttps.size() && equalsIgnoringCase(origin.substr(0, kHttps.size()), kHttps)) {
    return hostAndPortValid(origin.substr(kHttps.size()), false);
  }
  if (origin.size() > kHttp.size() && equalsIgnoringCase(origin.substr(0, kHttp.size()), kHttp)) {
    return hostAndPortValid(origin.substr(kHttp.size()), true);
  }
  return false;
}

std::optional<AccessHeaders> parseAccessHeaders(std::string_view text, std::string* problem) {
  auto fail = [problem](std::string why) -> std::optional<AccessHeaders> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return AccessHeaders{};
  const auto decoded = ui::tryJsonDecode(text);
  if (!decoded || !decoded->is_object()) return fail("not a JSON object of header names to texts");
  AccessHeaders headers;
  for (const auto& [name, value] : decoded->items()) {
    if (!isHeaderName(name)) return fail("\"" + name + "\" is not a header name");
    if (isReservedHeader(name)) return fail("\"" + name + "\" is set by the client itself");
    if (!value.is_string() || !isHeaderValue(value.get_ref<const std::string&>())) {
      return fail("the value of \"" + name + "\" is not a single-line text");
    }
    headers.emplace_back(name, value.get<std::string>());
  }
  return headers;
}

AccessHeaders accessHeadersFromEnvironment() {
  const char* text = std::getenv(kAccessHeadersVariable);
  if (!text) return {};
  std::string problem;
  if (auto headers = parseAccessHeaders(text, &problem)) return std::move(*headers);
  ui::logTagged("api", std::string(kAccessHeadersVariable) + " ignored: " + problem);
  return {};
}

}  // namespace hf
