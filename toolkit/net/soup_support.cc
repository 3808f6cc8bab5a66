#include "toolkit/net/soup_support_private.h"

#include <string>

namespace ui::detail {

NetError::Kind netErrorKind(const GError* error) {
  using Kind = NetError::Kind;
  if (!error) return Kind::other;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED: return Kind::connectionRefused;
      case G_IO_ERROR_CANCELLED: return Kind::cancelled;
      case G_IO_ERROR_TIMED_OUT: return Kind::timedOut;
      case G_IO_ERROR_HOST_NOT_FOUND: return Kind::hostNotFound;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return Kind::unreachable;
      case G_IO_ERROR_PARTIAL_INPUT:
      case G_IO_ERROR_BROKEN_PIPE:  // also G_IO_ERROR_CONNECTION_CLOSED
      case G_IO_ERROR_NOT_CONNECTED:
      case G_IO_ERROR_CLOSED: return Kind::connectionLost;
      case G_IO_ERROR_INVALID_DATA: return Kind::protocol;
      case G_IO_ERROR_ADDRESS_IN_USE: return Kind::addressInUse;
      default: return Kind::other;
    }
  }
  if (error->domain == G_RESOLVER_ERROR) return Kind::hostNotFound;
  if (error->domain == G_TLS_ERROR) return Kind::tls;
  if (error->domain == SOUP_SESSION_ERROR) return Kind::protocol;
  if (error->domain == SOUP_WEBSOCKET_ERROR) {
    return error->code == SOUP_WEBSOCKET_CLOSE_TOO_BIG ? Kind::tooLarge : Kind::protocol;
  }
  return Kind::other;
}

const char* netErrorTitle(NetError::Kind kind) {
  using Kind = NetError::Kind;
  switch (kind) {
    case Kind::connectionRefused: return "Connection refused";
    case Kind::hostNotFound: return "Host not found";
    case Kind::unreachable: return "Host unreachable";
    case Kind::tls: return "Secure connection failed";
    case Kind::connectionLost: return "Connection lost";
    case Kind::timedOut: return "Timed out";
    case Kind::cancelled: return "Cancelled";
    case Kind::tooLarge: return "Too large";
    case Kind::protocol: return "Protocol error";
    case Kind::redirectRefused: return "Redirect refused";
    case Kind::addressInUse: return "Address in use";
    case Kind::closed: return "Connection closed";
    case Kind::invalidUrl: return "Invalid URL";
    case Kind::other: return "Network error";
  }
  return "Network error";
}

NetError netErrorFrom(const GError* error, std::string_view what) {
  const NetError::Kind kind = netErrorKind(error);
  std::string message = netErrorTitle(kind);
  message += " (";
  message += what;
  message += ")";
  if (error && error->message && *error->message) {
    message += ": ";
    message += error->message;
  }
  return NetError(kind, std::move(message));
}

std::string withoutQuery(const std::string& url) {
  return url.substr(0, url.find_first_of("?#"));
}

namespace {

int effectivePortOfScheme(GUri* uri) {
  const char* scheme = g_uri_get_scheme(uri);
  if (scheme && (g_ascii_strcasecmp(scheme, "https") == 0 || g_ascii_strcasecmp(scheme, "wss") == 0)) {
    return 443;
  }
  return 80;
}

}  // namespace

int effectivePort(GUri* uri) {
  const int port = g_uri_get_port(uri);
  return port > 0 ? port : effectivePortOfScheme(uri);
}

std::string describeUri(GUri* uri) {
  if (!uri) return "?";
  std::string text = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  text += "://";
  const char* host = g_uri_get_host(uri);
  const bool ipv6 = host && std::string_view(host).find(':') != std::string_view::npos;
  if (ipv6) text += '[';
  text += host ? host : "";
  if (ipv6) text += ']';
  if (g_uri_get_port(uri) > 0 && g_uri_get_port(uri) != effectivePortOfScheme(uri)) {
    text += ":" + std::to_string(g_uri_get_port(uri));
  }
  const char* path = g_uri_get_path(uri);
  text += (path && *path) ? path : "/";
  return text;
}

void copyHeaders(const HttpHeaders& from, SoupMessageHeaders* to) {
  for (const auto& [name, value] : from.entries()) {
    soup_message_headers_append(to, name.c_str(), value.c_str());
  }
}

HttpHeaders headersFrom(SoupMessageHeaders* headers) {
  HttpHeaders out;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, headers);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) out.add(name, value);
  return out;
}

}  // namespace ui::detail
