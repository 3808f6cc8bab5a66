// The sidebar's stored order: the section list and, per section, the pages and pinned screens
// the manager placed there. Readers normalise whatever was stored (a plain JSON list of section
// ids, or {"sections": [...], "items": {...}}); the encoder writes the shortest stored form.
// Pure functions; any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// Section id -> item keys ("page:<id>" or "pin:<screen>[@<param>]"), in default section order.
using SidebarItems = std::map<std::string, std::vector<std::string>>;

// "pinned", "home", "calendar", "manage-club", "competitions", "national-basketball",
// "community".
const std::vector<std::string>& defaultSidebarSections();

// Every section id exactly once: the stored ones first (the older "chat" reads as
// "community"; "pinned" leads when the stored list lacks it), then the missing ones.
std::vector<std::string> sidebarSectionOrder(const ui::Json& stored);
// At most 100 valid item keys (at most 84 characters each), each in one section only.
SidebarItems sidebarItems(const ui::Json& stored);
// The plain section list when `items` is empty, else {"sections", "items"}; both normalised.
ui::Json encodeSidebarOrder(const std::vector<std::string>& sections, const SidebarItems& items);

}  // namespace hf
