// An ordered list of HTTP header fields with case-insensitive names, as sent or received.
// A value type; repeated names are kept as separate entries in their order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class HttpHeaders {
 public:
  using Entry = std::pair<std::string, std::string>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Entry> entries);

  // Appends a field, keeping any earlier ones with the same name.
  void add(std::string name, std::string value);
  // Replaces every field named `name` with this one.
  void set(std::string name, std::string value);
  // Removes every field named `name`; returns whether any was there.
  bool remove(std::string_view name);

  bool contains(std::string_view name) const;
  // The first value for `name`.
  std::optional<std::string> get(std::string_view name) const;
  // Every value for `name`, in order.
  std::vector<std::string> getAll(std::string_view name) const;

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  friend bool operator==(const HttpHeaders&, const HttpHeaders&) = default;

 private:
  std::vector<Entry> entries_;
};

// ASCII case-insensitive equality, the comparison of header names.
bool headerNameEquals(std::string_view a, std::string_view b);

}  // namespace ui
