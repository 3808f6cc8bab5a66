#include "app/i18n/text_marker_spans.h"

#include <algorithm>

namespace hf {

std::vector<TextMarkerSegment> textMarkerSegments(std::string_view text,
                                                  std::vector<std::string> markers) {
  markers.erase(std::remove_if(markers.begin(), markers.end(),
                               [](const std::string& m) { return m.empty(); }),
                markers.end());
  std::stable_sort(markers.begin(), markers.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::vector<TextMarkerSegment> segments;
  if (markers.empty()) {
    segments.push_back({std::string(text), std::nullopt});
    return segments;
  }
  std::size_t plainStart = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string* hit = nullptr;
    for (const std::string& marker : markers) {
      if (text.compare(pos, marker.size(), marker) == 0) {
        hit = &marker;
        break;
      }
    }
    if (!hit) {
      ++pos;
      continue;
    }
    if (pos > plainStart) {
      segments.push_back({std::string(text.substr(plainStart, pos - plainStart)), std::nullopt});
    }
    segments.push_back({*hit, *hit});
    pos += hit->size();
    plainStart = pos;
  }
  if (plainStart < text.size()) segments.push_back({std::string(text.substr(plainStart)), std::nullopt});
  return segments;
}

}  // namespace hf
