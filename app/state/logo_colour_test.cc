#include "app/state/logo_colour.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;

std::optional<std::string> dominantOf(std::vector<double> samples) {
  return dominantLogoColour(std::span<const double>(samples));
}

TEST(DominantLogoColour, SkipsUnusableSamplesAndAveragesTheHeaviestCell) {
  struct Case {
    const char* name;
    std::vector<double> samples;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"empty", {}, std::nullopt},
      {"black, white and grey", {0, 0, 0, 255, 255, 255, 255, 255, 128, 130, 140, 255}, std::nullopt},
      {"alpha 120 ignored", {200, 0, 0, 120}, std::nullopt},
      {"incomplete sample ignored", {200, 0, 0}, std::nullopt},
      {"one red", {200, 16, 16, 255}, "#C81010"},
      {"averaged within a cell, rounded half up", {200, 16, 16, 255, 201, 17, 16, 255}, "#C91110"},
      {"equal cells: the first created wins", {10, 200, 10, 255, 200, 10, 10, 255}, "#0AC80A"},
      {"heavier cell wins", {10, 200, 10, 255, 200, 10, 10, 255, 205, 10, 10, 255}, "#CB0A0A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dominantOf(c.samples), c.expected);
  }
}

LogoLayerColour layer(std::string fill, double scale, double opacity = 1, std::string kind = "shape",
                      bool visible = true) {
  return {std::move(kind), std::move(fill), scale, visible, opacity};
}

TEST(LogoColourFromLayers, UsableLayersWeighByTheirScaleSquared) {
  struct Case {
    const char* name;
    std::vector<LogoLayerColour> layers;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"no layers", {}, std::nullopt},
      {"three-digit fill ignored", {layer("#f00", 1)}, std::nullopt},
      {"hidden, faint, image layers ignored",
       {layer("#ff0000", 1, 1, "shape", false), layer("#ff0000", 1, 0.4), layer("#ff0000", 1, 1, "image")},
       std::nullopt},
      {"missing opacity or scale ignored",
       {layer("#ff0000", 1, std::numeric_limits<double>::quiet_NaN()),
        layer("#ff0000", std::numeric_limits<double>::quiet_NaN())},
       std::nullopt},
      {"lower-case fill", {layer("#c81010", 1)}, "#C81010"},
      // Scale 0 still gives one sample; scale 1 gives ten and wins.
      {"larger layer wins", {layer("#00c800", 0), layer("#c80000", 1)}, "#C80000"},
      // Scale 4 is capped at 100 samples; 3.2 gives 102 before the cap, so they tie and the
      // first layer wins.
      {"count capped at 100", {layer("#00c800", 4), layer("#c80000", 3.2)}, "#00C800"},
      {"below the cap it counts", {layer("#00c800", 3.1), layer("#c80000", 3.2)}, "#C80000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logoColourFromLayers(c.layers), c.expected);
  }
}

TEST(ReadLogoColour, OnlyLocalImagesAreReadAndFailuresGiveNone) {
  std::vector<std::string> read;
  std::optional<ui::Completer<std::vector<std::uint8_t>>> pending;
  const LogoPixelReader reader = [&](const std::string& address) {
    read.push_back(address);
    pending.emplace();
    return pending->future();
  };
  const auto settle = [](const ui::Future<std::optional<std::string>>& f) {
    fakeLoop().flushMicrotasks();
    EXPECT_TRUE(f.isCompleted());
    return f.isCompleted() ? f.peek() : std::optional<std::string>("<pending>");
  };

  EXPECT_FALSE(settle(readLogoColour("https://cdn.example/logo.png", reader)));
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(isLocalLogoAsset("BLOB:abc"));
  EXPECT_TRUE(isLocalLogoAsset("Data:Image/png;base64,AA"));
  EXPECT_FALSE(isLocalLogoAsset("data:text/plain,x"));

  auto ok = readLogoColour("blob:1", reader);
  pending->complete({200, 16, 16, 255});
  EXPECT_EQ(settle(ok), "#C81010");

  auto failed = readLogoColour("blob:2", reader);
  pending->completeError(std::runtime_error("undecodable"));
  EXPECT_FALSE(settle(failed));

  auto slow = readLogoColour("data:image/png;base64,AA", reader);
  fakeLoop().elapse(std::chrono::seconds(5));
  EXPECT_FALSE(settle(slow));
  pending->complete({200, 16, 16, 255});  // too late
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(read.size(), 3u);
}

}  // namespace
}  // namespace hf

namespace hf {
namespace {

TEST(TeamLogoColour, FollowsTheNewestLogoWhileOnScreen) {
  std::map<std::string, ui::Completer<std::vector<std::uint8_t>>> reads;
  int rebuilds = 0;
  auto colour = std::make_unique<TeamLogoColour>(
      [&](const std::string& address) { return reads[address].future(); }, [&] { ++rebuilds; });
  const std::vector<std::uint8_t> red{200, 16, 16, 255};
  const std::vector<std::uint8_t> green{16, 200, 16, 255};

  colour->setLogo(std::nullopt);
  EXPECT_EQ(colour->shown("#123456"), "#123456");
  EXPECT_TRUE(reads.empty());

  colour->setLogo("blob:a");
  colour->setLogo("blob:a");  // same address: no new read
  colour->setLogo("blob:b");
  reads["blob:b"].complete(red);
  reads["blob:a"].complete(green);  // superseded
  testing::fakeLoop().flushMicrotasks();
  EXPECT_EQ(colour->shown("#123456"), "#C81010");
  EXPECT_EQ(rebuilds, 1);

  colour->setLogo("");  // cleared logo drops the colour
  EXPECT_EQ(colour->shown(std::nullopt), std::nullopt);

  colour->setLogo("blob:c");
  colour->unmount();
  reads["blob:c"].complete(green);
  testing::fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(reads.size(), 3u);

  colour->setLogo("blob:d");
  colour.reset();  // destroyed with a read in flight
  reads["blob:d"].complete(green);
  testing::fakeLoop().flushMicrotasks();
  EXPECT_EQ(rebuilds, 1);
}

}  // namespace
}  // namespace hf
