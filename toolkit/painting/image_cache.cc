#include "toolkit/painting/image_cache.h"

#include "toolkit/async/worker.h"

namespace ui {

Future<DecodedImageRef> decodeImageAsync(std::vector<std::uint8_t> bytes, DecodeOptions options) {
  return runOnWorker([bytes = std::move(bytes), options]() -> DecodedImageRef {
    if (looksLikeSvg(bytes)) {
      auto decoded = std::make_shared<DecodedImage>();
      decoded->frames.push_back({decodeSvg(bytes, options.svgScale, options.targetWidth, options.targetHeight), {}});
      return decoded;
    }
    return std::make_shared<DecodedImage>(decodeImage(bytes, options.targetWidth, options.targetHeight));
  });
}

ImageCache::ImageCache(std::size_t maximumSize, std::size_t maximumSizeBytes)
    : maximumSize_(maximumSize), maximumSizeBytes_(maximumSizeBytes) {}

ImageCache::~ImageCache() { *alive_ = false; }

ImageCache& ImageCache::instance() {
  static auto* cache = new ImageCache();
  return *cache;
}

Future<DecodedImageRef> ImageCache::putIfAbsent(const std::string& key, const Loader& loader) {
  if (DecodedImageRef hit = get(key)) return Future<DecodedImageRef>::value(hit);
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  Future<DecodedImageRef> load = loader();
  pending_.emplace(key, load);
  std::weak_ptr<bool> alive = alive_;
  load.onComplete([this, alive, key](const Future<DecodedImageRef>& done) {
    auto token = alive.lock();
    if (!token || !*token) return;
    pending_.erase(key);
    if (!done.hasError()) insert(key, done.peek());
  });
  return load;
}

DecodedImageRef ImageCache::get(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, it->second);
  return it->second->image;
}

void ImageCache::insert(const std::string& key, DecodedImageRef image) {
  if (!image) return;
  evict(key);
  std::size_t bytes = 0;
  for (const ImageFrame& f : image->frames) bytes += f.image ? f.image->byteSize() : 0;
  lru_.push_front({key, std::move(image), bytes});
  entries_[key] = lru_.begin();
  bytes_ += bytes;
  trim();
}

bool ImageCache::evict(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  bytes_ -= it->second->bytes;
  lru_.erase(it->second);
  entries_.erase(it);
  return true;
}

void ImageCache::clear() {
  lru_.clear();
  entries_.clear();
  bytes_ = 0;
}

void ImageCache::setMaximumSize(std::size_t entries) {
  maximumSize_ = entries;
  trim();
}

void ImageCache::setMaximumSizeBytes(std::size_t bytes) {
  maximumSizeBytes_ = bytes;
  trim();
}

void ImageCache::trim() {
  while (!lru_.empty() && (lru_.size() > maximumSize_ || bytes_ > maximumSizeBytes_)) {
    const Entry& last = lru_.back();
    bytes_ -= last.bytes;
    entries_.erase(last.key);
    lru_.pop_back();
  }
}

}  // namespace ui
