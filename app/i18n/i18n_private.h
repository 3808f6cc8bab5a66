// Internals of the catalog store that tests look at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hf::detail {

// One placeholder of a message: as written ({{player}}, %{player}) and its name.
struct Placeholder {
  std::string raw;
  std::string name;
};

// The placeholders of `message` in order (through the process-wide cache of 4096 entries).
std::vector<Placeholder> parsePlaceholders(std::string_view message);
std::size_t parsedMessageCacheSize();

// The built-in catalog texts, embedded from assets/i18n at build time.
std::string_view builtInEnglishCatalogText();
std::string_view builtInItalianCatalogText();

}  // namespace hf::detail
