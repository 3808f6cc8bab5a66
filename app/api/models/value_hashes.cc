#include "app/api/models/value_hashes.h"

#include <bit>
#include <random>
#include <string>

#include "app/api/models/release_records.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

namespace {

std::size_t processSeed() {
  static const std::size_t seed = [] {
    std::random_device device;
    return (static_cast<std::size_t>(device()) << 32) ^ device();
  }();
  return seed;
}

// What every absent value enters as.
constexpr std::size_t kAbsent = 0x9e3779b97f4a7c15ull;

}  // namespace

OrderedHash::OrderedHash() : value_(processSeed()) {}

OrderedHash& OrderedHash::add(std::size_t hash) {
  // Boost-style mixing: each step depends on everything combined before it.
  value_ ^= hash + 0x9e3779b97f4a7c15ull + (value_ << 12) + (value_ >> 4);
  value_ = std::rotl(value_, 7) * 0xbf58476d1ce4e5b9ull;
  return *this;
}

OrderedHash& OrderedHash::add(std::string_view text) {
  return add(std::hash<std::string_view>{}(text));
}

OrderedHash& OrderedHash::add(double number) {
  // 0.0 and -0.0 compare equal and must hash alike.
  return add(std::hash<double>{}(number == 0 ? 0.0 : number));
}

OrderedHash& OrderedHash::add(std::int64_t number) {
  return add(std::hash<std::int64_t>{}(number));
}

OrderedHash& OrderedHash::add(bool flag) { return add(std::size_t{flag ? 1u : 2u}); }

OrderedHash& OrderedHash::add(const ui::DateTime& instant) {
  add(std::hash<std::int64_t>{}(instant.microsecondsSinceEpoch()));
  return add(instant.isUtc());
}

OrderedHash& OrderedHash::addAbsent() { return add(kAbsent); }

std::size_t hashValue(const ReleaseNote& note) {
  OrderedHash highlights;
  for (const std::string& line : note.highlights) highlights.add(std::string_view(line));
  return OrderedHash()
      .add(std::string_view(note.id))
      .add(std::string_view(note.version))
      .add(std::string_view(note.title))
      .add(highlights.value())
      .add(std::string_view(note.body))
      .add(note.publishedAt)
      .value();
}

}  // namespace hf
