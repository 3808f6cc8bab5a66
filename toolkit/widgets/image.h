// ImageWidget and the image providers it loads from. A provider names a decoded image (its cache
// key) and knows how to load and decode it; the widget resolves it through the shared ImageCache,
// so every widget showing the same key shares one decode and one load in flight. Providers are
// immutable and shared; the widget and its State live on the loop thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/painting/image_cache.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class ImageProvider {
 public:
  virtual ~ImageProvider() = default;

  // Identifies the decoded image: providers with equal keys show the same pixels.
  virtual std::string cacheKey() const = 0;
  // Loads and decodes the image, bypassing the cache. Decoding runs on a worker thread; the future
  // fails with the load's or the decoder's error.
  virtual Future<DecodedImageRef> load() const = 0;

  // The image of cacheKey() in `cache`: the cached one, the load already in flight, or a load
  // started now. A failed load is not kept, so resolving again retries.
  Future<DecodedImageRef> resolve(ImageCache& cache = ImageCache::instance()) const;
};

using ImageProviderRef = std::shared_ptr<const ImageProvider>;

// Encoded image bytes held in memory. The key is derived from the bytes, so two providers with the
// same bytes share a decode.
class MemoryImage final : public ImageProvider {
 public:
  explicit MemoryImage(std::vector<std::uint8_t> bytes, DecodeOptions options = {});
  std::string cacheKey() const override { return key_; }
  Future<DecodedImageRef> load() const override;

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  DecodeOptions options_;
  std::string key_;
};

// An image asset read through rootBundle() (which must be installed when it loads).
class AssetImage final : public ImageProvider {
 public:
  explicit AssetImage(std::string assetName, DecodeOptions options = {});
  const std::string& assetName() const { return assetName_; }
  std::string cacheKey() const override;
  Future<DecodedImageRef> load() const override;

 private:
  std::string assetName_;
  DecodeOptions options_;
};

// An image at a URL, fetched by the app's injected fetcher (its HTTP client and caching); the
// toolkit never goes to the network by itself. The fetcher resolves to the response body.
class NetworkImage final : public ImageProvider {
 public:
  using Fetcher = std::function<Future<std::string>(std::string url)>;
  // Precondition: `fetcher` is set.
  NetworkImage(std::string url, Fetcher fetcher, DecodeOptions options = {});
  const std::string& url() const { return url_; }
  std::string cacheKey() const override;
  Future<DecodedImageRef> load() const override;

 private:
  std::string url_;
  Fetcher fetcher_;
  DecodeOptions options_;
};

// Shows the image of a provider: the placeholder (or nothing, sized by width/height) while it
// loads, errorBuilder's widget when it fails (else nothing, and a log line), then the decoded
// image; animated images advance frame by frame on the loop's timers until disposed. Changing the
// provider to one with another key drops interest in the old load and shows the placeholder until
// the new image arrives.
class ImageWidget final : public StatefulWidget {
 public:
  using ErrorBuilder = std::function<WidgetRef(BuildContext&, std::exception_ptr)>;
  struct Props {
    KeyRef key;
    ImageProviderRef image;  // required
    std::optional<double> width;
    std::optional<double> height;
    std::optional<BoxFit> fit;
    Alignment alignment = Alignment::center();
    std::optional<Color> color;  // blended with colorBlendMode
    BlendMode colorBlendMode = BlendMode::srcIn;
    FilterQuality filterQuality = FilterQuality::low;
    ErrorBuilder errorBuilder;  // without it a failed image shows nothing
    WidgetRef placeholder;      // shown (in the width x height box) while loading
    std::optional<std::string> semanticLabel;
    bool excludeFromSemantics = false;
  };
  explicit ImageWidget(Props p);
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

}  // namespace ui
