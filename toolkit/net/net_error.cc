#include "toolkit/net/net_error.h"

#include <utility>

namespace ui {

NetError::NetError(Kind kind, std::string message, int httpStatus)
    : std::runtime_error(std::move(message)), kind_(kind), httpStatus_(httpStatus) {}

const char* toString(NetError::Kind kind) {
  switch (kind) {
    case NetError::Kind::connectionRefused: return "connectionRefused";
    case NetError::Kind::hostNotFound: return "hostNotFound";
    case NetError::Kind::unreachable: return "unreachable";
    case NetError::Kind::tls: return "tls";
    case NetError::Kind::connectionLost: return "connectionLost";
    case NetError::Kind::timedOut: return "timedOut";
    case NetError::Kind::cancelled: return "cancelled";
    case NetError::Kind::tooLarge: return "tooLarge";
    case NetError::Kind::protocol: return "protocol";
    case NetError::Kind::redirectRefused: return "redirectRefused";
    case NetError::Kind::addressInUse: return "addressInUse";
    case NetError::Kind::closed: return "closed";
    case NetError::Kind::invalidUrl: return "invalidUrl";
    case NetError::Kind::other: return "other";
  }
  return "other";
}

}  // namespace ui
