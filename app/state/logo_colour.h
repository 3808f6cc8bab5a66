// The main colour a new team can take from its logo: the dominant colour of RGBA samples,
// taken from a vector logo's coloured layers or from a raster logo picked on this device.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/future.h"

namespace hf {

// The dominant colour of samples (red, green, blue, alpha; 0 to 255; an incomplete trailing
// sample is ignored) as "#RRGGBB" in upper case. Transparent (alpha below half), too dark,
// too light and grey samples do not count; none without any counting sample.
std::optional<std::string> dominantLogoColour(std::span<const double> samples);
std::optional<std::string> dominantLogoColour(std::span<const std::uint8_t> samples);

// One layer of a vector logo as stored by the logo editor.
struct LogoLayerColour {
  std::string kind;   // "" when missing
  std::string fill;   // "" when missing
  double scale = std::numeric_limits<double>::quiet_NaN();    // NaN when missing
  bool visible = false;
  double opacity = std::numeric_limits<double>::quiet_NaN();  // NaN when missing
};

// The dominant colour of the visible, at least half opaque, non-image layers with a
// "#rrggbb" fill; a layer weighs by its scale squared (1 to 100 samples). A layer whose
// scale or opacity is missing counts for nothing.
std::optional<std::string> logoColourFromLayers(const std::vector<LogoLayerColour>& layers);

// A local image address ("blob:" or "data:image/", any case): the only ones read for colour.
bool isLocalLogoAsset(std::string_view address);

// Pixels of an image at `address` decoded to 128 by 128 straight RGBA.
using LogoPixelReader = std::function<ui::Future<std::vector<std::uint8_t>>(const std::string& address)>;
// The dominant colour of a local image; none at once for any other address, and none on any
// failure or when the read takes over 5 seconds. Never fails.
ui::Future<std::optional<std::string>> readLogoColour(const std::string& address,
                                                      const LogoPixelReader& readPixels);

// The logo colour of the team creation screen's colour control: follows the logo address
// and keeps the colour of the newest address's read while the control is on screen.
class TeamLogoColour {
 public:
  // `changed` runs when a read colour is applied (the control's rebuild).
  TeamLogoColour(LogoPixelReader readPixels, std::function<void()> changed);
  ~TeamLogoColour();
  TeamLogoColour(const TeamLogoColour&) = delete;
  TeamLogoColour& operator=(const TeamLogoColour&) = delete;

  // The first call, and every call with a different address, drops the colour and reads the
  // new logo's (nothing to read for none or an empty address); earlier reads are then ignored.
  void setLogo(const std::optional<std::string>& address);
  // The control left the screen: no later read is applied.
  void unmount();
  // The colour read from the logo, else `known` (a logo colour the caller already has).
  std::optional<std::string> shown(const std::optional<std::string>& known) const;

 private:
  LogoPixelReader readPixels_;
  std::function<void()> changed_;
  std::shared_ptr<bool> mounted_ = std::make_shared<bool>(true);
  bool started_ = false;
  std::optional<std::string> address_;
  int generation_ = 0;
  std::optional<std::string> colour_;
};

}  // namespace hf
