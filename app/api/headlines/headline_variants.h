// The stable choice between alternative wordings of composed headlines and stories: a pure
// function of the headline's id (32-bit FNV-1a over UTF-16 code units), so one headline reads
// the same on every device and after every reload while its neighbours read differently.
// Pure; loop thread for the translated text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// FNV-1a, 32 bits, one whole UTF-16 code unit per step (surrogate pairs as two units).
std::uint32_t fnv1a32(std::string_view text);

// translate(keys[fnv1a32(seed + ":" + slot) mod n], params). Precondition: keys not empty.
std::string pickVariantText(const std::vector<std::string>& keys, std::string_view seed,
                            std::string_view slot, const ui::Json& params);

struct HeadlineFacets {
  std::optional<std::int64_t> margin;
  bool star = false;
  std::optional<double> rivalPoints;
  bool overtime = false;
};

// The key among the base key's wordings (close, plain "V", blowout, star, vain and overtime
// families as the facets allow) chosen by fnv1a32(seed + "|" + baseKey); the base key itself
// when it has no alternatives.
std::string headlineVariantKey(const std::string& baseKey, std::string_view seed,
                               const HeadlineFacets& facets = {});

// Whether the winner's first n periods add up to more than the loser's (shorter lists whole).
bool ledAfterPeriods(const std::vector<double>& winner, const std::vector<double>& loser, std::size_t n);

}  // namespace hf
