// An arena's appearance as the arena editor saves it: the colours of its parts and its court
// design; the "appearance" object that "/sportcity/UpdateArenaAppearance" sends; and the
// copy kept on this device under "hf.arenaAppearance", which the arena scenes read.
// Values are immutable; loop thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

// The colours ("#RRGGBB") of the sixteen colourable parts of an arena. The first eight are
// always set; a default-constructed value is the default colour set.
struct ArenaColors {
  std::string seat = "#C85A3A";
  std::string seatAlt = "#9A3F2E";
  std::string premium = "#E0A53A";
  std::string structure = "#3A4048";
  std::string roof = "#2B2F36";
  std::string accent = "#FF9508";
  std::string court = "#D68A44";
  std::string courtLine = "#F6EFE0";
  std::optional<std::string> shell;
  std::optional<std::string> pillars;
  std::optional<std::string> trim;
  std::optional<std::string> plinth;
  std::optional<std::string> wall;
  std::optional<std::string> deck;
  std::optional<std::string> walkway;
  std::optional<std::string> entranceRoof;

  // The parts' names as keys in the order above; unset optional parts are left out.
  ui::Json toJson() const;
  // None unless the eight mandatory keys hold texts; optional parts are taken when texts.
  static std::optional<ArenaColors> fromJson(const ui::Json& value);

  friend bool operator==(const ArenaColors&, const ArenaColors&) = default;
};

// The colours and the court design of an arena. The court design is a map of the court's
// colours, material, logo placement and "artworkLayers" (a list of layer maps whose picture
// is under "image", or under "dataUri" while it is an inline "data:" address).
struct ArenaAppearance {
  ArenaColors colors;
  std::shared_ptr<const ui::Json> courtDesign;  // a map; null when there is none

  // {"colors": ..., "courtDesign": the map or null}.
  ui::Json toJson() const;
};

// Throws ui::FormatException when the court design's "artworkLayers" is neither a list nor
// absent, or its "logoTransform" is neither a map nor absent: such an appearance cannot be
// sent.
void checkArenaAppearanceForm(const ArenaAppearance& appearance);

// The "appearance" object of "/sportcity/UpdateArenaAppearance": the artwork layers with
// their defaults filled in (a layer's "image", else its "dataUri"), the logo layer index, the
// sixteen part colours, the court colours, material, matte flag, logo placement (scale
// clamped to 0.2 ... 1.1) and logo crop, 34 keys in the server's order. Throws as
// checkArenaAppearanceForm.
ui::Json arenaAppearanceJson(const ArenaAppearance& appearance);

// Stores the appearance as the team's entry of the preference map "hf.arenaAppearance" and
// announces a new arena appearance revision (arenaAppearanceRevisions), so the arena scenes
// reload; does nothing when the stored entry already equals it. A store that cannot be read
// counts as empty; a failed write is ignored.
void rememberArenaAppearance(const std::string& teamId, const ArenaAppearance& appearance);

}  // namespace hf
