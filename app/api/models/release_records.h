// Release notes for the what's-new screens ("/releasenote/..."): one note and a page of
// notes. Lenient readers; immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct ReleaseNote {
  std::string id;
  std::string version;
  std::string title;
  std::vector<std::string> highlights;  // texts only, trimmed, empty ones dropped
  std::string body;
  std::optional<ui::DateTime> publishedAt;  // ISO 8601, local; nullopt when unparsable
  static ReleaseNote fromJson(const ui::Json& value);
  bool operator==(const ReleaseNote&) const = default;
};

struct ReleaseNotesPage {
  std::vector<ReleaseNote> notes;
  // The integer "total" (numeric texts accepted); the number of notes read otherwise.
  std::int64_t total = 0;
  static ReleaseNotesPage fromJson(const ui::Json& value);
};

}  // namespace hf
