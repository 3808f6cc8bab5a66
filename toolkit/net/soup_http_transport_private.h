// Redirect rules of SoupHttpTransport, exposed for tests.
#pragma once

#include <string>
#include <vector>

#include "toolkit/net/http_headers.h"

namespace ui::detail {

bool isRedirectStatus(int status);

struct RedirectPlan {
  std::string url;     // absolute
  std::string method;  // GET after 303 (and after 301/302 of a POST); otherwise unchanged
  bool dropBody = false;
  bool crossOrigin = false;  // scheme, host or port differ from the current URL
};

// The next hop for a `status` answer with `location` to `method currentUrl`. Throws
// NetError: redirectRefused for https to http or a non-http scheme, invalidUrl for a
// Location that does not parse.
RedirectPlan planRedirect(const std::string& currentUrl, const std::string& method, int status,
                          const std::string& location);

// Removes Authorization, X-Session-Token, Cookie, Proxy-Authorization and `extra`.
void dropCredentialHeaders(HttpHeaders& headers, const std::vector<std::string>& extra);

}  // namespace ui::detail
