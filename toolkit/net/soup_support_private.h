// libsoup/GLib glue shared by the net sources: owning references, error mapping and
// header conversion. Not part of the public API; included by toolkit/net and its tests.
#pragma once

#include <libsoup/soup.h>

#include <string>
#include <string_view>
#include <utility>

#include "toolkit/net/http_headers.h"
#include "toolkit/net/net_error.h"

namespace ui::detail {

// An owning reference to a GObject.
template <class T>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller owns (transfer full).
  static GRef adopt(T* object) {
    GRef ref;
    ref.object_ = object;
    return ref;
  }
  // Adds a reference (transfer none).
  static GRef retain(T* object) {
    if (object) g_object_ref(object);
    return adopt(object);
  }
  GRef(const GRef& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GRef& operator=(GRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GRef() { reset(); }

  void reset() noexcept {
    if (auto* object = std::exchange(object_, nullptr)) g_object_unref(object);
  }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GUriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};

// The kind of failure a GError from GIO, the resolver, TLS or libsoup stands for.
NetError::Kind netErrorKind(const GError* error);
// "Connection refused (GET http://127.0.0.1:4000/a): <GLib's message>". `what` names the
// operation and must not carry secrets (see describeUri).
NetError netErrorFrom(const GError* error, std::string_view what);
// The opening words of a message of this kind ("Connection refused").
const char* netErrorTitle(NetError::Kind kind);

// scheme://host:port/path of `uri`, without user info, query or fragment, for messages.
std::string describeUri(GUri* uri);

// `url` up to its query or fragment, for messages (queries may carry secrets).
std::string withoutQuery(const std::string& url);

// The port of `uri`, or the scheme's default when it has none.
int effectivePort(GUri* uri);

void copyHeaders(const HttpHeaders& from, SoupMessageHeaders* to);
HttpHeaders headersFrom(SoupMessageHeaders* headers);

}  // namespace ui::detail
