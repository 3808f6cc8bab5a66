// The arena editor's court artwork uploads: turning a picked picture's data URI into the file
// that is sent, the key under which an upload is remembered, and the upload endpoint.
// Loop thread only.
#pragma once

#include <cstddef>
#include <string>

#include "app/api/transport.h"
#include "toolkit/async/future.h"

namespace hf {

// The largest court picture that is sent (2 MiB).
inline constexpr std::size_t kCourtArtworkMaxBytes = 2097152;

// The upload file of a picked picture: the bytes of a base64 data URI whose content is a
// JPEG, PNG or GIF picture (the type is detected from the bytes, not taken from the URI),
// named "court" plus the type's extension, in the field "File". Throws ImageFileError
// (app/utils/image_files.h): notAnImage when the text is not a base64 data URI,
// unsupported for any other content (WebP, SVG, text...), tooBig above kCourtArtworkMaxBytes.
// Reads nothing but the given text.
ApiMultipartFile courtArtworkFile(const std::string& dataUri);

// "<team id>:<SHA-256 of the data text, lower-case hex>": one upload per picture and team.
std::string courtArtworkUploadKey(const std::string& teamId, const std::string& dataUri);

class ArenaAppearanceApi {
 public:
  // Uploads a picked court picture: a multipart post of "/sportcity/UploadCourtArtwork" with
  // the field "TeamId" and the file, retried while the server is busy. Gives the stored
  // picture's "url" ("" when absent). A picture refused by courtArtworkFile fails the
  // future with its ImageFileError before anything is sent.
  ui::Future<std::string> uploadCourtArtwork(std::string teamId, std::string dataUri) const;
};

}  // namespace hf
