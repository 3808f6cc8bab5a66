// The recovery link of an e-mailed password reset: the flow id and the code carried by the
// link's query. Immutable value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hf {

struct RecoveryLink {
  std::optional<std::string> flowId;  // kept only when it is a UUID
  std::optional<std::string> code;    // digits only, at most the first 6

  // From a query text ("flow=...&code=..."; a leading "?" is allowed).
  static RecoveryLink fromQuery(std::string_view query);

  // "RecoveryLink(flowId: <flowId>, code: <code>)", an absent value written as "null".
  std::string toString() const;

  friend bool operator==(const RecoveryLink&, const RecoveryLink&) = default;
};

}  // namespace hf
