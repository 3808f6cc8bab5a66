// Process-wide cache of decoded images with LRU eviction by count and bytes, sharing one load
// among every caller that asks for the same key while it is in flight. Decoding runs on a
// worker thread (decodeImageAsync); results come back on the loop. Failed loads are not kept.
// Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/painting/image_codec.h"

namespace ui {

using DecodedImageRef = std::shared_ptr<const DecodedImage>;

struct DecodeOptions {
  std::optional<int> targetWidth;
  std::optional<int> targetHeight;
  double svgScale = 1.0;  // device pixels per SVG unit
};

// Decodes raster or SVG bytes on a worker thread.
Future<DecodedImageRef> decodeImageAsync(std::vector<std::uint8_t> bytes, DecodeOptions options = {});

class ImageCache {
 public:
  using Loader = std::function<Future<DecodedImageRef>()>;

  explicit ImageCache(std::size_t maximumSize = 1000, std::size_t maximumSizeBytes = 100u << 20);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  static ImageCache& instance();

  // The cached image, the load in flight for `key`, or a new load started with `loader`.
  Future<DecodedImageRef> putIfAbsent(const std::string& key, const Loader& loader);
  // The cached image (marking it recently used), or null.
  DecodedImageRef get(const std::string& key);
  bool containsKey(const std::string& key) const { return entries_.count(key) != 0; }
  bool isPending(const std::string& key) const { return pending_.count(key) != 0; }
  bool evict(const std::string& key);
  void clear();

  std::size_t currentSize() const { return entries_.size(); }
  std::size_t currentSizeBytes() const { return bytes_; }
  void setMaximumSize(std::size_t entries);
  void setMaximumSizeBytes(std::size_t bytes);

 private:
  struct Entry {
    std::string key;
    DecodedImageRef image;
    std::size_t bytes;
  };
  void insert(const std::string& key, DecodedImageRef image);
  void trim();

  std::size_t maximumSize_;
  std::size_t maximumSizeBytes_;
  std::size_t bytes_ = 0;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
  std::unordered_map<std::string, Future<DecodedImageRef>> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
