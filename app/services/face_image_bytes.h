// Face images and face parts. FaceImageBytesCache is the process-wide byte cache of remote
// face-part images (a second instance serves other remote images): at most 256 images and
// 8 MiB, least recently used first out, one download per URL at a time shared by every
// caller. Inline base64 data URIs are decoded instead of downloaded; downloaded SVG documents
// are rasterised to PNG. loadFaceVectorPart turns a face-part SVG among the app's assets into
// a picture, from a form compiled on a worker thread when it can, parsing on the loop when it
// cannot. Face-part URLs are built on the asset host setting (build_config::kAssetHostUrl) by
// the face code. Loop thread only, except the pure functions marked "any thread".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/api/errors.h"
#include "toolkit/async/future.h"
#include "toolkit/painting/geometry.h"

namespace ui {
class HttpTransport;
class Picture;
}  // namespace ui

namespace hf {

using ImageBytes = std::vector<std::uint8_t>;

// A failed image download: the HTTP status of the answer (0 for an answer without one), or
// none when no answer arrived. Text form: "ImageFetchException: HTTP 404 for <url>" or
// "ImageFetchException: no response for <url>".
class ImageFetchException : public HfError {
 public:
  ImageFetchException(std::optional<int> status, std::string url);
  std::string name() const override { return "ImageFetchException"; }
  std::string message() const override;
  const std::optional<int>& status() const { return status_; }
  const std::string& url() const { return url_; }

 private:
  std::optional<int> status_;
  std::string url_;
};

// GETs `url` (redirects followed) over the process's image HTTP client, or over `http` when
// given. A 2xx answer with a body gives the body; anything else fails with
// ImageFetchException.
ui::Future<ImageBytes> fetchImageBytes(std::string url,
                                       std::shared_ptr<ui::HttpTransport> http = nullptr);

// The address an image is fetched from. The desktop fetches every image where it is, so the
// URL comes back unchanged.
std::string imageFetchUrl(std::string url);

// The bytes of an inline "data:<type>;base64,<payload>" image (the scheme and the ";base64"
// marker in any case), or none for anything else. Any thread.
std::optional<ImageBytes> decodeDataUriImage(std::string_view url);

// True when the first (up to) 256 bytes, in lower case, begin with "<svg", or begin with
// "<?xml" and contain "<svg". Any thread.
bool looksLikeSvgImage(const ImageBytes& bytes);

// PNG bytes of the SVG document rendered at its intrinsic size, or none when it cannot be
// rendered. The document cannot reach files or the network. Any thread.
std::optional<ImageBytes> rasterizeSvgToPng(const ImageBytes& svg);

class FaceImageBytesCache {
 public:
  using Fetcher = std::function<ui::Future<ImageBytes>(std::string url)>;
  // PNG bytes for an SVG download, or none to keep the SVG bytes.
  using SvgRasterizer = std::function<ui::Future<std::optional<ImageBytes>>(ImageBytes svg)>;

  static constexpr std::size_t kMaxEntries = 256;
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

  // Null fetcher: fetchImageBytes; null rasterizer: rasterizeSvgToPng on a worker thread.
  explicit FaceImageBytesCache(Fetcher fetcher = nullptr, SvgRasterizer svgRasterizer = nullptr);
  FaceImageBytesCache(const FaceImageBytesCache&) = delete;
  FaceImageBytesCache& operator=(const FaceImageBytesCache&) = delete;

  // The process-wide cache of face images, created on first use with the defaults.
  static FaceImageBytesCache& instance();

  // The image's bytes: a kept image at once (now the most recently used), else the download
  // in flight for the URL, else a new one. A failure reaches every caller waiting for that
  // URL and keeps nothing; the next call tries again. An image larger than the whole budget
  // is returned but not kept. A cache destroyed mid-download still completes its callers.
  ui::Future<ImageBytes> get(std::string url);

  std::size_t length() const { return index_.size(); }
  std::size_t totalBytes() const { return totalBytes_; }
  bool contains(const std::string& url) const { return index_.count(url) != 0; }
  bool isLoading(const std::string& url) const { return inFlight_.count(url) != 0; }

 private:
  struct Entry {
    std::string url;
    ImageBytes bytes;
  };

  ui::Future<void> run(std::string url, ui::Completer<ImageBytes> done);
  void store(const std::string& url, ImageBytes bytes);

  Fetcher fetcher_;
  SvgRasterizer svgRasterizer_;
  std::list<Entry> lru_;  // least recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t totalBytes_ = 0;
  std::map<std::string, ui::Future<ImageBytes>> inFlight_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // declared last
};

// A face part ready to draw: its picture (drawn within (0, 0, size)) and intrinsic size.
struct FaceVectorPart {
  std::shared_ptr<const ui::Picture> picture;
  ui::Size size;
};

// Compiles a face part's SVG bytes (read from `assetPath`) into the compiled form that
// loadFaceVectorPart draws without parsing SVG.
using FaceVectorCompiler =
    std::function<ui::Future<ImageBytes>(std::string assetPath, ImageBytes svg)>;

// The compiled form of an SVG document: its raster at twice the intrinsic size with that
// size. Throws ui::ImageCodecError for a document that cannot be rendered. Any thread.
ImageBytes compileFaceVectorPart(const ImageBytes& svg);
// A compiler that runs compileFaceVectorPart on a worker thread.
FaceVectorCompiler faceVectorWorkerCompiler();

// Loads the SVG asset `assetPath` from the root asset bundle. Without a compiler it is
// parsed on the loop. With one, the compiled form is drawn; when compiling or reading it
// fails, the asset is parsed on the loop instead (the same picture) and the first such
// failure of the process is logged once as "[hf:performance] face-svg-worker
// fallback=main-thread reason=<error>". Fails with the bundle's error for a missing asset and
// with ui::ImageCodecError for a document that cannot be rendered.
ui::Future<FaceVectorPart> loadFaceVectorPart(std::string assetPath,
                                              FaceVectorCompiler compiler = nullptr);

}  // namespace hf
