// Hashes of the client's small value records that agree with their equality: values that
// compare equal hash alike. Each hash is one ordered combination of a fixed sequence of the
// record's values (an absent value enters as the hash of "absent", a list as the ordered
// hash of its items), so order matters and an absent list differs from an empty one. The
// combination starts from a seed chosen per process: hash values differ between runs and
// are never stored or sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace ui {
class DateTime;
}  // namespace ui

namespace hf {

struct ReleaseNote;

// An ordered combiner of hashes; the result depends on the order of the values added.
class OrderedHash {
 public:
  OrderedHash();
  OrderedHash& add(std::size_t hash);
  OrderedHash& add(std::string_view text);
  OrderedHash& add(const char*) = delete;  // would silently hash as a boolean
  OrderedHash& add(double number);
  OrderedHash& add(std::int64_t number);
  OrderedHash& add(bool flag);
  OrderedHash& add(const ui::DateTime& instant);
  OrderedHash& addAbsent();
  template <class T>
  OrderedHash& add(const std::optional<T>& value) {
    return value ? add(*value) : addAbsent();
  }
  std::size_t value() const { return value_; }

 private:
  std::size_t value_;
};

// id, version, title, the ordered hash of the highlights, body, publishedAt.
std::size_t hashValue(const ReleaseNote& note);

}  // namespace hf

template <>
struct std::hash<hf::ReleaseNote> {
  std::size_t operator()(const hf::ReleaseNote& note) const { return hf::hashValue(note); }
};
