// The settings the API client is built from: the fixed build settings (base address, gateway
// domain, version, build label) and the access headers for a local proxy, which are a secret
// and therefore read at run time, never compiled in and never logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hf {

// The game API's origin as configured for this build ("https://host").
std::string apiBaseAddress();
// The access gateway's sign-in domain; a request redirected there needs gateway access.
std::string accessGatewayDomain();
// "2.0.9"-style client version.
std::string clientVersion();
// The build identifier, a space, a middle dot, a space and the build time.
std::string buildLabel();

// True for an "https://host[:port]" origin, and for "http://" to a loopback host
// (127.0.0.1, localhost, [::1]) with an optional port: the only origins the client talks to.
bool isAllowedApiOrigin(std::string_view origin);

using AccessHeaders = std::vector<std::pair<std::string, std::string>>;

// The environment variable that holds the access headers: a JSON object of header names to
// texts, e.g. {"CF-Access-Client-Id": "...", "CF-Access-Client-Secret": "..."}.
inline constexpr const char kAccessHeadersVariable[] = "HF_API_ACCESS_HEADERS";

// Parses the setting's text. Empty text gives no headers. Text that is not such an object,
// a name that is not an HTTP token or that the client sets itself (Authorization, Cookie,
// Host, Content-Type, Content-Length, X-Request-Once-Id), or a value with a control character
// rejects the whole setting: nullopt, with `problem` naming what was wrong (never a value).
std::optional<AccessHeaders> parseAccessHeaders(std::string_view text, std::string* problem);

// The access headers from the environment; none (with one diagnostic line naming the
// problem) when the setting is invalid.
AccessHeaders accessHeadersFromEnvironment();

}  // namespace hf
