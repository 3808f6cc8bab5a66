// Request once-ids: every API request carries a random version 4 UUID in
// "X-Request-Once-Id"; the ids this process handed out are remembered for 120 s (at most
// 512), so the state hub's echo of our own write ("origin") can be recognised once and
// skipped. Also mirrors a path's specific id key of a request body into "id" and back.
// Process-wide state, created on first use. Loop thread only.
//
// The API client reads once-ids from the caller's headers itself (requestOnceIdOf in
// app/api/client.h); the app wires newRequestOnceId and mirrorBodyId into its hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

inline constexpr std::int64_t kRequestOnceIdLifetimeMs = 120000;
inline constexpr std::size_t kMaxRememberedOnceIds = 512;

// A new once-id, remembered as ours.
std::string newRequestOnceId();
// Counts `id` (compared in lower case) as ours for the next 120 s.
void rememberRequestOnceId(const std::string& id);
// True once for an id we handed out less than 120 s ago (the match consumes it); false for
// anything else, including non-text values.
bool isOwnRequestOrigin(const ui::Json& origin);
// The body to send to `path`: a copy with the missing one of the path's id key and "id"
// added, or `body` unchanged.
ui::Json mirrorBodyId(const std::string& path, const ui::Json& body);

// A version 4 UUID (lower-case canonical text) from the kernel's secure random source
// (getrandom); never from a fixed seed.
std::string secureRandomUuidV4();
// Fills `size` bytes from getrandom; when the kernel refuses, from a generator seeded by
// std::random_device and the clocks (never a fixed seed).
void secureRandomBytes(unsigned char* out, std::size_t size);

// Replaces the module's clock (epoch milliseconds); null restores the loop's wall clock.
void setClientInstanceClockForTesting(std::function<std::int64_t()> clock);
void resetClientInstanceForTesting();

}  // namespace hf
