#include "beacon_updates/util.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "toolkit/foundation/utf.h"

namespace beacon {
namespace {

void randomBytes(unsigned char* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = getrandom(out + filled, size - filled, 0);
    if (n > 0) {
      filled += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  if (filled == size) return;
  // The kernel refused: an ordinary generator seeded from the platform's entropy and the
  // clocks, never a fixed seed.
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device(),
                     static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
  std::mt19937_64 generator(seed);
  for (; filled < size; ++filled) out[filled] = static_cast<unsigned char>(generator());
}

}  // namespace

BeaconHttpException::BeaconHttpException(std::string what, int status)
    : std::runtime_error("Beacon " + what + " HTTP " + std::to_string(status)),
      request_(std::move(what)),
      status_(status) {}

BeaconConfigException::BeaconConfigException(std::string message)
    : std::runtime_error("BeaconConfigException: " + message), message_(std::move(message)) {}

void report(const BeaconErrorSink& sink, std::exception_ptr error, const std::string& trace) {
  if (!sink) return;
  try {
    sink(std::move(error), trace);
  } catch (...) {
    // The sink's own failures go nowhere.
  }
}

std::string newUuid() {
  unsigned char bytes[16];
  randomBytes(bytes, sizeof bytes);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

ui::Duration backoff(int attempt, bool jitter) {
  const int n = std::clamp(attempt - 1, 0, 20);
  const std::int64_t base = std::min<std::int64_t>(std::int64_t{2000} << n, 120000);
  std::int64_t wait = base;
  if (jitter) {
    unsigned char bytes[4];
    randomBytes(bytes, sizeof bytes);
    const std::uint32_t r = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                            (std::uint32_t{bytes[2]} << 8) | bytes[3];
    wait += r % std::max<std::int64_t>(base / 4, 1);
  }
  return std::chrono::milliseconds(wait);
}

std::optional<std::string> trimToNull(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string trimmed = ui::trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::string trimTrailingSlashes(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

bool deepEquals(const ui::Json& a, const ui::Json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const auto other = b.find(it.key());
      if (other == b.end() || !deepEquals(it.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!deepEquals(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 32 && u <= 126;
  });
}

}  // namespace beacon
