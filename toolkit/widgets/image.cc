#include "toolkit/widgets/image.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "toolkit/async/timer.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/log.h"
#include "toolkit/services/asset_bundle.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/text.h"

namespace ui {
namespace {

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Decode options change the pixels, so they are part of the key.
std::string optionsSuffix(const DecodeOptions& o) {
  std::string s;
  if (o.targetWidth) s += "|w=" + std::to_string(*o.targetWidth);
  if (o.targetHeight) s += "|h=" + std::to_string(*o.targetHeight);
  if (o.svgScale != 1.0) s += "|s=" + std::to_string(o.svgScale);
  return s;
}

}  // namespace

Future<DecodedImageRef> ImageProvider::resolve(ImageCache& cache) const {
  return cache.putIfAbsent(cacheKey(), [this] { return load(); });
}

// ---- MemoryImage -------------------------------------------------------------------------------

MemoryImage::MemoryImage(std::vector<std::uint8_t> bytes, DecodeOptions options)
    : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))), options_(options) {
  const std::string_view view(reinterpret_cast<const char*>(bytes_->data()), bytes_->size());
  key_ = "memory:" + std::to_string(bytes_->size()) + ":" + std::to_string(std::hash<std::string_view>{}(view)) +
         optionsSuffix(options_);
}

Future<DecodedImageRef> MemoryImage::load() const { return decodeImageAsync(*bytes_, options_); }

// ---- AssetImage --------------------------------------------------------------------------------

AssetImage::AssetImage(std::string assetName, DecodeOptions options)
    : assetName_(std::move(assetName)), options_(options) {}

std::string AssetImage::cacheKey() const { return "asset:" + assetName_ + optionsSuffix(options_); }

Future<DecodedImageRef> AssetImage::load() const {
  return rootBundle().loadBytes(assetName_).then([options = options_](const std::vector<std::uint8_t>& bytes) {
    return decodeImageAsync(bytes, options);
  });
}

// ---- NetworkImage ------------------------------------------------------------------------------

NetworkImage::NetworkImage(std::string url, Fetcher fetcher, DecodeOptions options)
    : url_(std::move(url)), fetcher_(std::move(fetcher)), options_(options) {
  HF_DCHECK(fetcher_ != nullptr);
}

std::string NetworkImage::cacheKey() const { return "network:" + url_ + optionsSuffix(options_); }

Future<DecodedImageRef> NetworkImage::load() const {
  if (!fetcher_) return Future<DecodedImageRef>::error(std::invalid_argument("NetworkImage has no fetcher"));
  return fetcher_(url_).then([options = options_](const std::string& body) {
    return decodeImageAsync(std::vector<std::uint8_t>(body.begin(), body.end()), options);
  });
}

// ---- ImageWidget -------------------------------------------------------------------------------

ImageWidget::ImageWidget(Props p) : StatefulWidget(p.key), props_(std::move(p)) { HF_DCHECK(props_.image != nullptr); }

namespace {

class ImageWidgetState final : public StateOf<ImageWidget> {
 public:
  void initState() override { resolve(); }

  void didUpdateWidget(const ImageWidget& old) override {
    const ImageProviderRef& now = widget().props().image;
    if (now == old.props().image) return;
    if (now && old.props().image && now->cacheKey() == old.props().image->cacheKey()) return;
    resolve();
  }

  void dispose() noexcept override {
    listening_.reset();
    frameTimer_.cancel();
  }

  WidgetRef build(BuildContext& context) override {
    const ImageWidget::Props& p = widget().props();
    WidgetRef result;
    if (error_ && p.errorBuilder) {
      result = p.errorBuilder(context, error_);
    } else if (!image_ && !error_ && p.placeholder) {
      result = (p.width || p.height) ? make<SizedBox>({.width = p.width, .height = p.height, .child = p.placeholder})
                                     : p.placeholder;
    } else {
      ImageRef frame = image_ && frame_ < image_->frames.size() ? image_->frames[frame_].image : nullptr;
      result = make<RawImage>({
          .image = std::move(frame),
          .width = p.width,
          .height = p.height,
          .color = p.color,
          .colorBlendMode = p.colorBlendMode,
          .fit = p.fit,
          .alignment = p.alignment,
          .filterQuality = p.filterQuality,
      });
    }
    if (p.excludeFromSemantics) return result;
    return make<Semantics>({.label = p.semanticLabel,
                            .image = true,
                            .container = p.semanticLabel.has_value(),
                            .child = std::move(result)});
  }

 private:
  // Starts listening to the current provider; a result of an earlier provider is ignored.
  void resolve() {
    image_ = nullptr;
    error_ = nullptr;
    frame_ = 0;
    frameTimer_.cancel();
    listening_ = std::make_shared<char>();
    const ImageProviderRef& provider = widget().props().image;
    if (!provider) return;
    Future<DecodedImageRef> load = provider->resolve();
    if (load.isCompleted()) {  // a cache hit shows without a loading frame
      take(load);
      return;
    }
    std::weak_ptr<char> guard = listening_;
    load.onComplete([this, guard](const Future<DecodedImageRef>& done) {
      if (guard.expired()) return;
      setState([&] { take(done); });
    });
  }

  // Records the outcome; a failure nobody shows (no errorBuilder) is logged instead.
  void take(const Future<DecodedImageRef>& done) {
    if (std::exception_ptr e = done.errorOrNull()) {
      done.ignore();
      error_ = e;
      if (!widget().props().errorBuilder) logTagged("image", "could not load an image: " + describe(e));
    } else {
      image_ = done.peek();
      scheduleNextFrame();
    }
  }

  // Animated images advance frame by frame on the loop's timers; "play once" animations stop on
  // their last frame.
  void scheduleNextFrame() {
    if (!image_ || !image_->isAnimated()) return;
    const bool last = frame_ + 1 >= image_->frames.size();
    if (last && image_->repetitionCount != -1) return;
    Duration delay = image_->frames[frame_].duration;
    if (delay <= kMinimumFrameDuration) delay = kDefaultFrameDuration;
    frameTimer_ = Timer::run(delay, [this] {
      setState([this] { frame_ = (frame_ + 1) % image_->frames.size(); });
      scheduleNextFrame();
    });
  }

  // Frames this short (and unset ones) show for the default time, as browsers do.
  static constexpr Duration kMinimumFrameDuration = std::chrono::milliseconds(10);
  static constexpr Duration kDefaultFrameDuration = std::chrono::milliseconds(100);

  DecodedImageRef image_;
  std::size_t frame_ = 0;
  Timer frameTimer_;
  std::exception_ptr error_;
  // Lifetime guard of the current load's listener: replaced on each resolve, dropped on dispose.
  std::shared_ptr<char> listening_;
};

}  // namespace

std::unique_ptr<State> ImageWidget::createState() const { return std::make_unique<ImageWidgetState>(); }

}  // namespace ui
