// Cutting a translated sentence at marker texts, so that parts put in by placeholders can be
// styled whatever word order the translation chose. The view layer turns the segments into
// inline text spans (plain segments inherit the enclosing style).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

struct TextMarkerSegment {
  std::string text;                   // the plain text, or the marker text itself
  std::optional<std::string> marker;  // set for a marker occurrence
  bool operator==(const TextMarkerSegment&) const = default;
};

// Plain and marker segments in text order; longer markers win over markers they contain;
// no empty plain segment is produced. Empty markers are ignored.
std::vector<TextMarkerSegment> textMarkerSegments(std::string_view text,
                                                  std::vector<std::string> markers);

}  // namespace hf
