// Internals of the quotes table shared with its tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/i18n/quotes.h"

namespace hf::detail {

// The ids among `ids` whose tone (by `toneOf`) is one of `tones`; `ids` itself when none.
std::vector<std::string> quotePool(const std::vector<QuoteTone>& tones,
                                   const std::vector<std::string>& ids,
                                   const std::function<std::optional<QuoteTone>(const std::string&)>& toneOf);

// The pool cache key: the tone names sorted and joined with "|".
std::string quotePoolKey(const std::vector<QuoteTone>& tones);

// The id the table holds but never offers.
extern const char kNeverOfferedQuoteId[];

}  // namespace hf::detail
