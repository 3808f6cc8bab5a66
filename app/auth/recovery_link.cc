#include "app/auth/recovery_link.h"

#include <algorithm>
#include <cctype>

#include "app/utils/url_parts.h"
#include "toolkit/foundation/regexp.h"

namespace hf {

RecoveryLink RecoveryLink::fromQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  UrlParts parts;
  parts.query = std::string(query);
  const auto parameters = parts.queryParameters();
  RecoveryLink link;
  static const ui::RegExp uuid(
      "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$", "i");
  if (auto it = parameters.find("flow"); it != parameters.end() && uuid.test(it->second)) {
    link.flowId = it->second;
  }
  if (auto it = parameters.find("code"); it != parameters.end()) {
    const std::string& code = it->second;
    if (!code.empty() && std::all_of(code.begin(), code.end(),
                                     [](unsigned char c) { return c >= '0' && c <= '9'; })) {
      link.code = code.substr(0, 6);
    }
  }
  return link;
}

std::string RecoveryLink::toString() const {
  return "RecoveryLink(flowId: " + flowId.value_or("null") + ", code: " + code.value_or("null") +
         ")";
}

}  // namespace hf
