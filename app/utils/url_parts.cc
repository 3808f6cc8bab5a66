#include "app/utils/url_parts.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

namespace hf {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string percentDecode(std::string_view text) {
  std::string plus(text);
  std::replace(plus.begin(), plus.end(), '+', ' ');
  gchar* decoded = g_uri_unescape_string(plus.c_str(), nullptr);
  if (!decoded) return plus;  // malformed escapes: keep the text as it is
  std::string out(decoded);
  g_free(decoded);
  return out;
}

}  // namespace

int UrlParts::effectivePort() const {
  if (port >= 0) return port;
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return -1;
}

std::string UrlParts::origin() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  std::string out = scheme + "://" + (ipv6 ? "[" + host + "]" : host);
  const bool defaultPort =
      (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  if (port >= 0 && !defaultPort) out += ":" + std::to_string(port);
  return out;
}

std::map<std::string, std::string> UrlParts::queryParameters() const {
  std::map<std::string, std::string> out;
  if (!query) return out;
  std::string_view rest = *query;
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    const std::string name = percentDecode(pair.substr(0, eq));
    out[name] = eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1));
  }
  return out;
}

std::optional<UrlParts> parseAbsoluteUrl(std::string_view url) {
  if (url.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return std::nullopt;
  std::optional<UrlParts> parts;
  const char* host = g_uri_get_host(uri);
  if (host && *host) {
    parts.emplace();
    parts->scheme = lower(g_uri_get_scheme(uri));
    parts->host = lower(host);
    parts->port = g_uri_get_port(uri);
    parts->path = g_uri_get_path(uri);
    if (const char* query = g_uri_get_query(uri)) parts->query = query;
  }
  g_uri_unref(uri);
  return parts;
}

bool sameOrigin(std::string_view a, std::string_view b) {
  const auto x = parseAbsoluteUrl(a);
  const auto y = parseAbsoluteUrl(b);
  return x && y && x->scheme == y->scheme && x->host == y->host &&
         x->effectivePort() == y->effectivePort();
}

std::string queryComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string encodeQuery(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string out;
  for (const auto& [name, value] : parameters) {
    if (!out.empty()) out += '&';
    out += queryComponent(name) + "=" + queryComponent(value);
  }
  return out;
}

}  // namespace hf
