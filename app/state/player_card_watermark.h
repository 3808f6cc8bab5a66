// The faint background of a player card: what it shows (the club crest washed in the club's
// accent, or the national flag of a called-up player with its fold) and the fixed layers it
// stacks. The view draws exactly these layers, clipped to the card, in their own repaint
// layer, without input or accessibility. Loop thread only.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/theme/color_helpers.h"
#include "app/state/current_team.h"
#include "app/state/viewed_team.h"
#include "toolkit/state/provider.h"

namespace hf {

// What a watermark needs of the card's player.
struct WatermarkCardPlayer {
  std::optional<std::string> teamId;
  std::optional<std::string> teamLogo;
  bool calledUp = false;                    // has a national-team call-up
  std::optional<std::string> callUpCountry;  // the call-up's country code

  bool operator==(const WatermarkCardPlayer&) const = default;
  std::size_t hash() const;
};

enum class WatermarkArtworkFit { cover, contain };

struct PlayerCardWatermark {
  std::optional<std::string> artwork;      // image address
  WatermarkArtworkFit fit = WatermarkArtworkFit::contain;  // cover for a flag
  bool flagFold = false;                   // the folding national flag over the artwork
  std::optional<HfColorValue> accent;      // the primary wash's colour

  // Nothing to draw: an empty box.
  bool empty() const { return !artwork && !accent; }
  bool operator==(const PlayerCardWatermark&) const = default;
};

// The primary wash: radial, centred at (-0.95, -0.9) in alignment coordinates, radius 1.25,
// from the accent at 0.38 opacity to the accent at 0.
inline constexpr const char kWatermarkWashKey[] = "player-team-primary-wash";
inline constexpr double kWatermarkWashCenterX = -0.95;
inline constexpr double kWatermarkWashCenterY = -0.9;
inline constexpr double kWatermarkWashRadius = 1.25;
inline constexpr double kWatermarkWashOpacity = 0.38;
// The darkening layers in front of the artwork: radial from transparent (centred, radius 0.85)
// to the card colour at 0.7; vertical from transparent at 70 % of the height to the darker
// card colour at the bottom.
inline constexpr double kWatermarkVignetteRadius = 0.85;
inline constexpr double kWatermarkVignetteOpacity = 0.7;
inline constexpr double kWatermarkFadeStart = 0.7;

// The colour of an accent text; the theme accent #FF9508 for a text that is not a colour.
HfColorValue accentColorOrDefault(const std::optional<std::string>& text);

// The watermark of `player`. `teamLogoFallback` gives, for the card's team id, the logo of
// the viewed or the current team when that is the card's team; `accentOf` the accent text of
// a team id. Neither is asked when not needed.
PlayerCardWatermark resolvePlayerCardWatermark(
    const WatermarkCardPlayer& player,
    const std::function<std::optional<std::string>(const std::string& teamId)>& teamLogoFallback,
    const std::function<std::string(const std::string& teamId)>& accentOf);

// The watermark of a card, following the viewed team, the current team and the team accent.
extern const ui::ProviderFamily<PlayerCardWatermark, WatermarkCardPlayer> playerCardWatermarkProvider;

}  // namespace hf
