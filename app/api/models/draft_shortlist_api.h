// The draft scouting shortlists, kept in the user preference "DraftShortlist" as a JSON map
// from "<team id>:<key part>" to at most three prospect ids. Stateless endpoint object; loop
// thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"

namespace hf {

// The shortlists of a preference text: empty for none, an empty text, a text that is not
// JSON or not a JSON object; an entry is kept only when its value is a list of texts.
std::map<std::string, std::vector<std::string>> decodeDraftShortlist(
    const std::optional<std::string>& text);

class DraftShortlistApi {
 public:
  // The ids stored under "<team id>:<key part>", repeats dropped (the first kept), at most
  // three; empty when there are none. Reads all user preferences.
  ui::Future<std::vector<std::string>> getDraftShortlist(std::string teamId,
                                                         std::string keyPart) const;
  // Reads all user preferences, stores the first three distinct ids under the key (removes
  // the key when none remain) and sends the map as the text preference "DraftShortlist".
  // A failing read or write fails the future.
  ui::Future<void> saveDraftShortlist(std::string teamId, std::string keyPart,
                                      std::vector<std::string> ids) const;
};

}  // namespace hf
