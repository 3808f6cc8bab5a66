// Test support for the arena appearance and court artwork tests: data URIs of picture bytes,
// big pictures made on the spot, and the process-wide preferences over a new temporary
// "$XDG_CONFIG_HOME", loaded for the helper's lifetime. Tests only.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/config/storage.h"
#include "app/config/storage_io_private.h"
#include "app/utils/image_files.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/painting/image.h"

namespace hf::testing {

inline std::string dataUri(const std::string& type, const std::string& bytes) {
  return imageDataUri(ImageBytes(bytes.begin(), bytes.end()), type);
}

// The PNG of an opaque picture of random pixels: about 3 bytes a pixel, as noise hardly
// compresses (1024 x 1024 is about 3 MiB).
inline std::string noisePng(int width, int height) {
  std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  for (std::uint32_t& pixel : pixels) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  const std::vector<std::uint8_t> png =
      ui::Image::fromPixels(width, height, reinterpret_cast<const std::uint8_t*>(pixels.data()),
                            width * 4)
          ->encodePng();
  return std::string(png.begin(), png.end());
}

class TemporaryPreferences {
 public:
  TemporaryPreferences() {
    char pattern[] = "/tmp/hf-arena-appearance-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    storage_testing::resetPlatformPreferences();
    auto warm = HfStorage::warmUp();
    static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
    EXPECT_TRUE(warm.isCompleted() && !warm.hasError());
  }
  ~TemporaryPreferences() {
    storage_testing::resetPlatformPreferences();
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root_);
  }
  TemporaryPreferences(const TemporaryPreferences&) = delete;
  TemporaryPreferences& operator=(const TemporaryPreferences&) = delete;

  // The text stored under `key`.
  static std::optional<std::string> text(const std::string& key) {
    return sharedPreferencesStore().getCachedString(key);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace hf::testing
