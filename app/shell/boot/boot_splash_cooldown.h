// Whether the animated boot splash is due: it shows at most once every three minutes of wall
// clock time. The time it was last chosen lives under "hf.bootSplash.lastShownAt" as decimal
// epoch milliseconds. Loop thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf {

class SharedPreferencesStore;

inline constexpr const char* kBootSplashLastShownKey = "hf.bootSplash.lastShownAt";
inline constexpr std::int64_t kBootSplashCooldownMs = 180000;

// Reads a number the way JavaScript's Number(text) does: null and blank texts give 0; white
// space (JavaScript's set) around the number is ignored; "0x"/"0o"/"0b" (either case) integer
// literals; signed decimals with optional fraction and exponent; "Infinity" with an optional
// sign. Anything else gives NaN.
double jsNumber(std::optional<std::string_view> text);

// Not due only for a finite stored time v with 0 < v <= nowMs and nowMs - v < 180000.
bool bootSplashDue(std::optional<std::string_view> stored, std::int64_t nowMs);

// Reads the cached stored time without waiting. When the splash is due, stores nowMs (not
// awaited; a failed write is ignored) and returns true. Never throws: an unreadable store
// or value shows the splash.
bool shouldShowBootSplash(SharedPreferencesStore& store, std::int64_t nowMs);

}  // namespace hf
