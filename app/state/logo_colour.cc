#include "app/state/logo_colour.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

namespace hf {
namespace {

struct Bin {
  double weight = 0;
  double red = 0;
  double green = 0;
  double blue = 0;
};

template <class T>
std::optional<std::string> dominant(std::span<const T> samples) {
  std::array<int, 512> binOfKey;
  binOfKey.fill(-1);
  std::vector<Bin> bins;  // in creation order
  for (std::size_t i = 0; i + 4 <= samples.size(); i += 4) {
    const double r = samples[i], g = samples[i + 1], b = samples[i + 2], a = samples[i + 3];
    if (!(a / 255 >= 0.5)) continue;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    if (max < 28 || min > 235 || max - min < 24) continue;
    const double weight = (a / 255) * ((max - min) / 255 + 0.5);
    const auto level = [](double c) { return std::clamp(static_cast<int>(std::floor(c / 32)), 0, 7); };
    const int key = level(r) * 64 + level(g) * 8 + level(b);
    if (binOfKey[key] < 0) {
      binOfKey[key] = static_cast<int>(bins.size());
      bins.emplace_back();
    }
    Bin& bin = bins[binOfKey[key]];
    bin.weight += weight;
    bin.red += r * weight;
    bin.green += g * weight;
    bin.blue += b * weight;
  }
  const Bin* best = nullptr;
  for (const Bin& bin : bins) {
    if (!best || bin.weight > best->weight) best = &bin;
  }
  if (!best) return std::nullopt;
  const auto channel = [&](double sum) {
    return std::clamp(static_cast<int>(std::floor(sum / best->weight + 0.5)), 0, 255);
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(best->red), channel(best->green),
                channel(best->blue));
  return std::string(text);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isHex6(const std::string& fill) {
  return fill.size() == 7 && fill[0] == '#' &&
         std::all_of(fill.begin() + 1, fill.end(), [](char c) { return hexDigit(c) >= 0; });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> dominantLogoColour(std::span<const double> samples) {
  return dominant(samples);
}

std::optional<std::string> dominantLogoColour(std::span<const std::uint8_t> samples) {
  return dominant(samples);
}

std::optional<std::string> logoColourFromLayers(const std::vector<LogoLayerColour>& layers) {
  std::vector<double> samples;
  for (const LogoLayerColour& layer : layers) {
    if (!layer.visible || !(layer.opacity >= 0.5) || layer.kind == "image" || !isHex6(layer.fill)) {
      continue;
    }
    if (!std::isfinite(layer.scale) || !std::isfinite(layer.opacity)) continue;
    const auto pair = [&](int at) { return hexDigit(layer.fill[at]) * 16 + hexDigit(layer.fill[at + 1]); };
    const double count = std::clamp(std::floor(layer.scale * layer.scale * 10 + 0.5), 1.0, 100.0);
    for (int i = 0; i < static_cast<int>(count); ++i) {
      samples.insert(samples.end(), {static_cast<double>(pair(1)), static_cast<double>(pair(3)),
                                     static_cast<double>(pair(5)), layer.opacity * 255});
    }
  }
  return dominantLogoColour(std::span<const double>(samples));
}

bool isLocalLogoAsset(std::string_view address) {
  return startsWithIgnoringCase(address, "blob:") || startsWithIgnoringCase(address, "data:image/");
}

ui::Future<std::optional<std::string>> readLogoColour(const std::string& address,
                                                      const LogoPixelReader& readPixels) {
  using Result = std::optional<std::string>;
  if (!isLocalLogoAsset(address)) return ui::Future<Result>::value(std::nullopt);
  ui::Future<std::vector<std::uint8_t>> pixels;
  try {
    pixels = readPixels(address);
  } catch (...) {
    return ui::Future<Result>::value(std::nullopt);
  }
  const ui::Future<std::vector<std::uint8_t>> limited = ui::timeout(pixels, std::chrono::seconds(5));
  pixels.ignore();
  return limited
      .then([](const std::vector<std::uint8_t>& rgba) -> Result {
        return dominantLogoColour(std::span<const std::uint8_t>(rgba));
      })
      .catchError([](std::exception_ptr) -> Result { return std::nullopt; });
}

TeamLogoColour::TeamLogoColour(LogoPixelReader readPixels, std::function<void()> changed)
    : readPixels_(std::move(readPixels)), changed_(std::move(changed)) {}

TeamLogoColour::~TeamLogoColour() { unmount(); }

void TeamLogoColour::unmount() { *mounted_ = false; }

void TeamLogoColour::setLogo(const std::optional<std::string>& address) {
  if (started_ && address == address_) return;
  started_ = true;
  address_ = address;
  const int generation = ++generation_;
  colour_.reset();
  if (!address || address->empty()) return;
  std::weak_ptr<bool> alive = mounted_;
  readLogoColour(*address, readPixels_)
      .onComplete([this, alive, generation](const ui::Future<std::optional<std::string>>& done) {
        const auto mounted = alive.lock();
        if (!mounted || !*mounted || generation != generation_) return;
        colour_ = done.peek();
        if (changed_) changed_();
      });
}

std::optional<std::string> TeamLogoColour::shown(const std::optional<std::string>& known) const {
  return colour_ ? colour_ : known;
}

}  // namespace hf
