#include "plugins/url_launcher/url_policy.h"

#include <gio/gio.h>

namespace hf::plugins {
namespace {

bool isLoopbackHost(const char* host) {
  if (g_ascii_strcasecmp(host, "localhost") == 0) return true;
  GInetAddress* address = g_inet_address_new_from_string(host);
  if (!address) return false;
  const bool loopback = g_inet_address_get_is_loopback(address);
  g_object_unref(address);
  return loopback;
}

}  // namespace

std::optional<std::string> urlRefusalReason(const std::string& url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return "The link contains spaces or control characters";
  }
  GError* error = nullptr;
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, &error);
  if (!uri) {
    std::string reason = std::string("The link is not an absolute URL: ") + error->message;
    g_error_free(error);
    return reason;
  }
  gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
  const char* host = g_uri_get_host(uri);
  const char* path = g_uri_get_path(uri);
  std::optional<std::string> reason;
  if (g_str_equal(scheme, "https")) {
    if (!host || !*host) reason = "An https link needs a host";
  } else if (g_str_equal(scheme, "http")) {
    if (!host || !*host || !isLoopbackHost(host)) {
      reason = "Plain http links are opened only on this computer (loopback)";
    }
  } else if (g_str_equal(scheme, "mailto")) {
    if (!path || !*path) reason = "A mailto link needs an address";
  } else {
    reason = std::string("Links of the scheme \"") + scheme + "\" are not opened";
  }
  g_free(scheme);
  g_uri_unref(uri);
  return reason;
}

}  // namespace hf::plugins
