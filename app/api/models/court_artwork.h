// The court artwork of the arena editor before it is saved: the layer limit, the file sent for
// a picked picture (its type, its size, scaled down when too big), the key under which an
// upload is remembered, and the process-wide memory of uploaded pictures.
// Loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api/errors.h"
#include "app/api/transport.h"

namespace hf {

// The largest court picture that is sent (2 MiB).
inline constexpr std::size_t kCourtArtworkMaxBytes = 2097152;
// The most artwork layers one court holds.
inline constexpr std::size_t kCourtArtworkMaxLayers = 16;

// An appearance with more than kCourtArtworkMaxLayers artwork layers; thrown before anything
// is uploaded or sent. The message is the translation of "other.courtArtworkTooManyLayers"
// with the parameter "max".
class CourtArtworkLayerLimitError : public HfError {
 public:
  CourtArtworkLayerLimitError();
  std::string message() const override { return message_; }

  std::size_t max = kCourtArtworkMaxLayers;

 private:
  std::string message_;
};

// The upload file of a picked picture: the bytes of a base64 data URI whose content is a
// JPEG, PNG or GIF picture (the type is detected from the bytes, not taken from the URI),
// named "court" plus the type's extension, in the field "File". Up to kCourtArtworkMaxBytes
// the bytes are sent as they are; a bigger JPEG or PNG is re-encoded as PNG, its longer side
// cut to three quarters (rounded down) step by step until it fits or is 1 pixel long.
// Throws ImageFileError (app/utils/image_files.h): notAnImage when the text is not a data URI,
// unsupported for any other content (WebP, SVG, text, a data URI without base64 content),
// tooBig for a GIF over the limit or a picture that cannot be decoded, re-encoded or made
// small enough. The files of the last 8 data URIs are kept, so the same picture is checked
// and scaled once.
ApiMultipartFile courtArtworkFile(const std::string& dataUri);

// "<team id>:<SHA-256 of the data text, lower-case hex>": one upload per picture and team.
std::string courtArtworkUploadKey(const std::string& teamId, const std::string& dataUri);

// The addresses of uploaded court pictures by upload key, so a picture already uploaded for
// a team is not uploaded again. Holds at most kMaxEntries entries, kMaxChars characters of
// keys and addresses together and nothing older than kMaxAge: the oldest entries go first.
class CourtArtworkUploads {
 public:
  static constexpr std::size_t kMaxEntries = 32;
  static constexpr std::size_t kMaxChars = 16384;
  static constexpr std::int64_t kMaxAgeMs = 1800 * 1000;

  // Wall-clock milliseconds since the epoch; empty: the event loop's wall clock.
  using Clock = std::function<std::int64_t()>;
  explicit CourtArtworkUploads(Clock clock = {});

  // The address remembered under `key`, after dropping the expired entries.
  std::optional<std::string> lookup(const std::string& key);
  // Remembers `url` for the picture as the newest entry, replacing one under the same key,
  // then drops the expired entries and the oldest ones beyond the limits.
  void remember(const std::string& teamId, const std::string& dataUri, std::string url);
  void forget(const std::string& key);
  // Forgets every upload of the team (keys beginning with the team id and ":").
  void forgetTeam(const std::string& teamId);
  // Drops the entries remembered kMaxAgeMs or longer ago.
  void expire();

  std::size_t size() const { return entries_.size(); }
  // The summed length (UTF-16 code units) of every key and address held.
  std::size_t usedChars() const { return usedChars_; }

 private:
  struct Entry {
    std::string key;
    std::int64_t atMs;
    std::string url;
  };
  void dropOldest();
  std::int64_t nowMs() const;

  Clock clock_;
  std::vector<Entry> entries_;  // oldest first
  std::size_t usedChars_ = 0;
};

// The process-wide memory of uploaded court pictures; created on first use.
CourtArtworkUploads& uploadedCourtPictures();

}  // namespace hf
