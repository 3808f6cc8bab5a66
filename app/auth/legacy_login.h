// Legacy log-in names: managers who registered before the identity server sign in with a
// user name, which the identity server knows under a derived, e-mail-shaped identifier (the
// SHA-256 digest of the folded name at a pseudo-domain that no mail system serves).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hf {

// The build's legacy log-in pseudo-domain (shared with the identity server).
std::string legacyLoginDomain();

// True when `address`, in lower case, ends with "@" and the pseudo-domain.
bool isLegacyLoginAddress(std::string_view address);

// The identifier of a typed log-in name: trimmed of U+0020 only, folded through the legacy
// table (other code points stay), UTF-8, SHA-256 as 64 lower-case hex digits, "@", domain.
// None for an empty name and for one that already is a legacy address.
std::optional<std::string> legacyLoginAddress(std::string_view name);

// The legacy table's fold of one code point (the code point itself when not in the table).
char32_t legacyFold(char32_t c);

}  // namespace hf
