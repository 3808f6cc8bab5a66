#include "app/services/face_image_bytes.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "app/services/face_image_bytes_private.h"
#include "toolkit/async/worker.h"
#include "toolkit/foundation/log.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_http_transport.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/image_codec.h"
#include "toolkit/painting/paint.h"
#include "toolkit/painting/picture.h"
#include "toolkit/services/asset_bundle.h"

namespace hf {
namespace {

// Face parts are rasterised at twice their intrinsic size so they stay sharp on HiDPI
// screens and when a face is drawn larger than its parts' natural size.
constexpr double kFacePartScale = 2.0;
constexpr char kCompiledMagic[4] = {'H', 'F', 'V', 'P'};
constexpr std::uint8_t kCompiledVersion = 1;
constexpr int kMaxCompiledSide = 16384;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::shared_ptr<ui::HttpTransport> imageHttpClient() {
  static std::shared_ptr<ui::HttpTransport> client = std::make_shared<ui::SoupHttpTransport>();
  return client;
}

// The compiled form: magic, version, raster width and height (uint32), intrinsic width and
// height (double), then the premultiplied ARGB32 rows packed without padding.
struct CompiledHeader {
  char magic[4];
  std::uint8_t version;
  std::uint8_t reserved[3];
  std::uint32_t width;
  std::uint32_t height;
  double intrinsicWidth;
  double intrinsicHeight;
};

ui::ImageRef renderFacePart(const ImageBytes& svg) { return ui::decodeSvg(svg, kFacePartScale); }

ui::Size intrinsicSizeOf(const ui::Image& raster) {
  return {raster.width() / kFacePartScale, raster.height() / kFacePartScale};
}

FaceVectorPart pictureOf(const ui::ImageRef& raster, ui::Size size) {
  const ui::Rect bounds = ui::Rect::fromLTWH(0, 0, size.width, size.height);
  ui::PictureRecorder recorder(bounds);
  ui::Paint paint;
  paint.filterQuality = ui::FilterQuality::low;
  recorder.canvas().drawImageRect(*raster, ui::Rect::fromLTWH(0, 0, raster->width(), raster->height()),
                                  bounds, paint);
  return {recorder.endRecording(), size};
}

FaceVectorPart decodeCompiled(const ImageBytes& compiled) {
  CompiledHeader header{};
  if (compiled.size() < sizeof header) throw ui::ImageCodecError("compiled face part too short");
  std::memcpy(&header, compiled.data(), sizeof header);
  if (std::memcmp(header.magic, kCompiledMagic, sizeof kCompiledMagic) != 0 ||
      header.version != kCompiledVersion) {
    throw ui::ImageCodecError("not a compiled face part");
  }
  if (header.width == 0 || header.height == 0 || header.width > kMaxCompiledSide ||
      header.height > kMaxCompiledSide || !(header.intrinsicWidth > 0) ||
      !(header.intrinsicHeight > 0) || !std::isfinite(header.intrinsicWidth) ||
      !std::isfinite(header.intrinsicHeight)) {
    throw ui::ImageCodecError("compiled face part has a bad size");
  }
  const std::size_t stride = std::size_t(header.width) * 4;
  if (compiled.size() != sizeof header + stride * header.height) {
    throw ui::ImageCodecError("compiled face part has a bad length");
  }
  const ui::ImageRef raster = ui::Image::fromPixels(int(header.width), int(header.height),
                                                    compiled.data() + sizeof header, int(stride));
  return pictureOf(raster, {header.intrinsicWidth, header.intrinsicHeight});
}

FaceVectorPart parseOnLoop(const ImageBytes& svg) {
  const ui::ImageRef raster = renderFacePart(svg);
  return pictureOf(raster, intrinsicSizeOf(*raster));
}

bool fallbackReported = false;

void reportFallbackOnce(std::exception_ptr error) {
  if (std::exchange(fallbackReported, true)) return;
  std::string reason = "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  ui::logTagged("hf:performance", "face-svg-worker fallback=main-thread reason=" + reason);
}

// One load of the cache: inline bytes, or a download with SVG documents rasterised. Takes
// what it needs by value so it never touches the cache after a suspension.
ui::Future<ImageBytes> loadImage(std::string url, FaceImageBytesCache::Fetcher fetch,
                                 FaceImageBytesCache::SvgRasterizer rasterize) {
  const std::string resolved = imageFetchUrl(std::move(url));
  if (auto inlined = decodeDataUriImage(resolved)) co_return std::move(*inlined);
  ui::Future<ImageBytes> download = fetch(resolved);
  ImageBytes bytes = co_await download;
  if (looksLikeSvgImage(bytes)) {
    std::optional<ImageBytes> png;
    try {
      ui::Future<std::optional<ImageBytes>> raster = rasterize(bytes);
      png = co_await raster;
    } catch (...) {
      png.reset();  // an unrenderable document is kept as it came
    }
    if (png) bytes = std::move(*png);
  }
  co_return bytes;
}

}  // namespace

namespace detail {
void resetFaceSvgFallbackReport() { fallbackReported = false; }
}  // namespace detail

ImageFetchException::ImageFetchException(std::optional<int> status, std::string url)
    : status_(status), url_(std::move(url)) {}

std::string ImageFetchException::message() const {
  if (!status_) return "no response for " + url_;
  return "HTTP " + std::to_string(*status_) + " for " + url_;
}

ui::Future<ImageBytes> fetchImageBytes(std::string url, std::shared_ptr<ui::HttpTransport> http) {
  if (!http) http = imageHttpClient();
  ui::HttpRequest request;
  request.url = url;
  ui::HttpResponse response;
  try {
    ui::Future<ui::HttpResponse> sent = http->send(std::move(request));
    response = co_await sent;
  } catch (const ui::NetError& error) {
    throw ImageFetchException(error.httpStatus() != 0 ? std::optional<int>(error.httpStatus())
                                                      : std::nullopt,
                              url);
  }
  if (response.status < 200 || response.status > 299 || response.body.empty()) {
    throw ImageFetchException(response.status, url);
  }
  co_return ImageBytes(response.body.begin(), response.body.end());
}

std::string imageFetchUrl(std::string url) { return url; }

std::optional<ImageBytes> decodeDataUriImage(std::string_view url) {
  if (!startsWithNoCase(url, "data:")) return std::nullopt;
  const std::size_t comma = url.find(',');
  if (comma == std::string_view::npos || !endsWithNoCase(url.substr(0, comma), ";base64")) {
    return std::nullopt;
  }
  const std::string payload(url.substr(comma + 1));
  if (payload.empty() || payload.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  gsize length = 0;
  guchar* decoded = g_base64_decode(payload.c_str(), &length);
  ImageBytes bytes(decoded, decoded + length);
  g_free(decoded);
  return bytes;
}

bool looksLikeSvgImage(const ImageBytes& bytes) {
  std::string head(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min<std::size_t>(bytes.size(), 256)));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return head.starts_with("<svg") ||
         (head.starts_with("<?xml") && head.find("<svg") != std::string::npos);
}

std::optional<ImageBytes> rasterizeSvgToPng(const ImageBytes& svg) {
  try {
    return ui::decodeSvg(svg)->encodePng();
  } catch (const ui::ImageCodecError&) {
    return std::nullopt;
  }
}

FaceImageBytesCache::FaceImageBytesCache(Fetcher fetcher, SvgRasterizer svgRasterizer)
    : fetcher_(fetcher ? std::move(fetcher)
                       : Fetcher([](std::string url) { return fetchImageBytes(std::move(url)); })),
      svgRasterizer_(svgRasterizer ? std::move(svgRasterizer) : SvgRasterizer([](ImageBytes svg) {
        return ui::runOnWorker([svg = std::move(svg)] { return rasterizeSvgToPng(svg); });
      })) {}

FaceImageBytesCache& FaceImageBytesCache::instance() {
  static FaceImageBytesCache* cache = new FaceImageBytesCache();
  return *cache;
}

ui::Future<ImageBytes> FaceImageBytesCache::get(std::string url) {
  if (auto found = index_.find(url); found != index_.end()) {
    lru_.splice(lru_.end(), lru_, found->second);
    return ui::Future<ImageBytes>::value(found->second->bytes);
  }
  if (auto loading = inFlight_.find(url); loading != inFlight_.end()) return loading->second;
  ui::Completer<ImageBytes> done;
  ui::Future<ImageBytes> result = done.future();
  // Recorded before the load starts: an inline image completes without suspending.
  inFlight_.emplace(url, result);
  run(std::move(url), std::move(done)).ignore();
  return result;
}

ui::Future<void> FaceImageBytesCache::run(std::string url, ui::Completer<ImageBytes> done) {
  const std::weak_ptr<bool> alive = alive_;
  std::exception_ptr error;
  ImageBytes bytes;
  try {
    ui::Future<ImageBytes> load = loadImage(url, fetcher_, svgRasterizer_);
    bytes = co_await load;
  } catch (...) {
    error = std::current_exception();
  }
  if (alive.lock()) {
    inFlight_.erase(url);
    if (!error) store(url, bytes);
  }
  if (error) {
    done.completeError(error);
  } else {
    done.complete(std::move(bytes));
  }
}

void FaceImageBytesCache::store(const std::string& url, ImageBytes bytes) {
  if (auto found = index_.find(url); found != index_.end()) {
    totalBytes_ -= found->second->bytes.size();
    lru_.erase(found->second);
    index_.erase(found);
  }
  totalBytes_ += bytes.size();
  lru_.push_back({url, std::move(bytes)});
  index_[url] = std::prev(lru_.end());
  while (!lru_.empty() && (lru_.size() > kMaxEntries || totalBytes_ > kMaxBytes)) {
    totalBytes_ -= lru_.front().bytes.size();
    index_.erase(lru_.front().url);
    lru_.pop_front();
  }
}

ImageBytes compileFaceVectorPart(const ImageBytes& svg) {
  const ui::ImageRef raster = renderFacePart(svg);
  const ui::Size size = intrinsicSizeOf(*raster);
  CompiledHeader header{};
  std::memcpy(header.magic, kCompiledMagic, sizeof kCompiledMagic);
  header.version = kCompiledVersion;
  header.width = std::uint32_t(raster->width());
  header.height = std::uint32_t(raster->height());
  header.intrinsicWidth = size.width;
  header.intrinsicHeight = size.height;
  const std::size_t row = std::size_t(raster->width()) * 4;
  ImageBytes compiled(sizeof header + row * std::size_t(raster->height()));
  std::memcpy(compiled.data(), &header, sizeof header);
  for (int y = 0; y < raster->height(); ++y) {
    std::memcpy(compiled.data() + sizeof header + row * std::size_t(y),
                raster->pixels() + std::size_t(raster->stride()) * std::size_t(y), row);
  }
  return compiled;
}

FaceVectorCompiler faceVectorWorkerCompiler() {
  return [](std::string, ImageBytes svg) {
    return ui::runOnWorker([svg = std::move(svg)] { return compileFaceVectorPart(svg); });
  };
}

ui::Future<FaceVectorPart> loadFaceVectorPart(std::string assetPath, FaceVectorCompiler compiler) {
  ui::Future<ImageBytes> read = ui::rootBundle().loadBytes(assetPath);
  const ImageBytes svg = co_await read;
  if (!compiler) co_return parseOnLoop(svg);
  std::exception_ptr failure;
  try {
    ui::Future<ImageBytes> compiling = compiler(assetPath, svg);
    const ImageBytes compiled = co_await compiling;
    co_return decodeCompiled(compiled);
  } catch (...) {
    failure = std::current_exception();
  }
  reportFallbackOnce(failure);
  co_return parseOnLoop(svg);
}

}  // namespace hf
