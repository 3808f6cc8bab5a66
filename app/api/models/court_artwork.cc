#include "app/api/models/court_artwork.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/i18n/i18n.h"
#include "app/utils/image_files.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"
#include "toolkit/painting/image_codec.h"
#include "toolkit/painting/paint.h"
#include "toolkit/painting/picture.h"

namespace hf {

namespace {

// The files of recently picked data URIs, by the SHA-256 of the data text.
constexpr std::size_t kPickedOriginalsMax = 8;

bool isAllowedCourtType(const std::string& mimeType) {
  return mimeType == "image/jpeg" || mimeType == "image/png" || mimeType == "image/gif";
}

std::string sha256Hex(const std::string& text) {
  std::unique_ptr<gchar, decltype(&g_free)> digest(
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()),
                                  text.size()),
      &g_free);
  return digest.get();
}

ImageBytes decodeBase64(const std::string& payload) {
  gsize length = 0;
  std::unique_ptr<guchar, decltype(&g_free)> bytes(g_base64_decode(payload.c_str(), &length),
                                                    &g_free);
  if (!bytes) return {};
  return ImageBytes(bytes.get(), bytes.get() + length);
}

std::vector<std::pair<std::string, ApiMultipartFile>>& pickedOriginals() {
  static auto* files = new std::vector<std::pair<std::string, ApiMultipartFile>>();
  return *files;
}

ui::ImageRef resized(const ui::Image& image, int width, int height) {
  const ui::Rect target = ui::Rect::fromLTWH(0, 0, width, height);
  ui::PictureRecorder recorder(target);
  ui::Paint paint;
  paint.filterQuality = ui::FilterQuality::medium;
  recorder.canvas().drawImageRect(image, ui::Rect::fromLTWH(0, 0, image.width(), image.height()),
                                  target, paint);
  return recorder.endRecording()->toImage(width, height);
}

// The picture re-encoded as PNG, its longer side cut to three quarters (at least 1, at most
// one less than before) until the PNG fits kCourtArtworkMaxBytes or the side is 1. Every step
// scales the decoded original, so rounding does not add up. Throws ImageFileError tooBig when
// the bytes cannot be decoded or encoded.
ImageBytes scaledDownPng(const ImageBytes& bytes) {
  try {
    ui::ImageRef original = ui::decodeImage(bytes).frames.front().image;
    const int width = original->width(), height = original->height();
    const int longer = std::max(width, height);
    const auto scaledSide = [longer](int sideLength, int side) {
      return std::max(1, static_cast<int>(std::lround(double(sideLength) * side / longer)));
    };
    int side = longer;
    std::vector<std::uint8_t> png;
    do {
      side = std::max(1, std::min(side - 1, side * 3 / 4));
      png = resized(*original, width >= height ? side : scaledSide(width, side),
                    height > width ? side : scaledSide(height, side))
                ->encodePng();
    } while (png.size() > kCourtArtworkMaxBytes && side > 1);
    return png;
  } catch (const ui::ImageCodecError&) {
    throw ImageFileError(ImageFileProblem::tooBig);
  }
}

ApiMultipartFile makeCourtArtworkFile(const std::string& dataUri) {
  const auto head = base64DataUriHeadPattern().firstMatch(dataUri);
  if (!head) {
    // A data URI without base64 content carries no picture this editor accepts.
    if (g_ascii_strncasecmp(dataUri.c_str(), "data:", 5) == 0) {
      throw ImageFileError(ImageFileProblem::unsupported);
    }
    throw ImageFileError(ImageFileProblem::notAnImage);
  }
  ImageBytes bytes = decodeBase64(dataUri.substr(head->end));
  const auto signatureLength = static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 16));
  const ImageBytes signature(bytes.begin(), bytes.begin() + signatureLength);
  std::optional<std::string> mimeType = detectImageMimeType(signature);
  if (!mimeType || !isAllowedCourtType(*mimeType)) {
    throw ImageFileError(ImageFileProblem::unsupported);
  }
  if (bytes.size() > kCourtArtworkMaxBytes) {
    if (*mimeType == "image/gif") throw ImageFileError(ImageFileProblem::tooBig);
    bytes = scaledDownPng(bytes);
    mimeType = "image/png";
  }
  if (bytes.size() > kCourtArtworkMaxBytes) throw ImageFileError(ImageFileProblem::tooBig);
  return {.fieldName = "File",
          .bytes = std::string(bytes.begin(), bytes.end()),
          .fileName = imageFileName("court", *mimeType),
          .contentType = *mimeType};
}

}  // namespace

CourtArtworkLayerLimitError::CourtArtworkLayerLimitError()
    : message_(translate("other.courtArtworkTooManyLayers",
                         ui::Json{{"max", static_cast<std::int64_t>(kCourtArtworkMaxLayers)}})) {}

ApiMultipartFile courtArtworkFile(const std::string& dataUri) {
  auto& files = pickedOriginals();
  const std::string digest = sha256Hex(dataUri);
  for (const auto& [key, file] : files) {
    if (key == digest) return file;
  }
  ApiMultipartFile file = makeCourtArtworkFile(dataUri);
  if (files.size() >= kPickedOriginalsMax) files.erase(files.begin());
  files.emplace_back(digest, file);
  return file;
}

std::string courtArtworkUploadKey(const std::string& teamId, const std::string& dataUri) {
  return teamId + ":" + sha256Hex(dataUri);
}

CourtArtworkUploads::CourtArtworkUploads(Clock clock) : clock_(std::move(clock)) {}

std::int64_t CourtArtworkUploads::nowMs() const {
  return clock_ ? clock_() : ui::EventLoop::current().wallClockMicros() / 1000;
}

std::optional<std::string> CourtArtworkUploads::lookup(const std::string& key) {
  expire();
  for (const Entry& entry : entries_) {
    if (entry.key == key) return entry.url;
  }
  return std::nullopt;
}

void CourtArtworkUploads::remember(const std::string& teamId, const std::string& dataUri,
                                   std::string url) {
  std::string key = courtArtworkUploadKey(teamId, dataUri);
  forget(key);
  usedChars_ += ui::utf16Length(key) + ui::utf16Length(url);
  entries_.push_back({.key = std::move(key), .atMs = nowMs(), .url = std::move(url)});
  expire();
  while (!entries_.empty() && (entries_.size() > kMaxEntries || usedChars_ > kMaxChars)) {
    dropOldest();
  }
}

void CourtArtworkUploads::forget(const std::string& key) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& entry) { return entry.key == key; });
  if (it == entries_.end()) return;
  usedChars_ -= ui::utf16Length(it->key) + ui::utf16Length(it->url);
  entries_.erase(it);
}

void CourtArtworkUploads::forgetTeam(const std::string& teamId) {
  const std::string prefix = teamId + ":";
  std::erase_if(entries_, [&](const Entry& entry) {
    if (!entry.key.starts_with(prefix)) return false;
    usedChars_ -= ui::utf16Length(entry.key) + ui::utf16Length(entry.url);
    return true;
  });
}

void CourtArtworkUploads::expire() {
  const std::int64_t now = nowMs();
  while (!entries_.empty() && now - entries_.front().atMs >= kMaxAgeMs) dropOldest();
}

void CourtArtworkUploads::dropOldest() {
  const Entry& oldest = entries_.front();
  usedChars_ -= ui::utf16Length(oldest.key) + ui::utf16Length(oldest.url);
  entries_.erase(entries_.begin());
}

CourtArtworkUploads& uploadedCourtPictures() {
  static auto* uploads = new CourtArtworkUploads();
  return *uploads;
}

}  // namespace hf
