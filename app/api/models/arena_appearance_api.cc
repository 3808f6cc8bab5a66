#include "app/api/models/arena_appearance_api.h"

#include <glib.h>

#include <functional>
#include <memory>

#include "app/api/models/model_json_private.h"
#include "app/api/models/server_busy_retry.h"
#include "app/api/read_post.h"
#include "app/utils/image_files.h"
#include "toolkit/foundation/regexp.h"

namespace hf {

namespace {

constexpr const char* kUploadPath = "/sportcity/UploadCourtArtwork";

bool isAllowedCourtType(const std::string& mimeType) {
  return mimeType == "image/jpeg" || mimeType == "image/png" || mimeType == "image/gif";
}

std::string decodeBase64(const std::string& payload) {
  gsize length = 0;
  std::unique_ptr<guchar, decltype(&g_free)> bytes(g_base64_decode(payload.c_str(), &length),
                                                    &g_free);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

std::string uploadedUrl(const ui::Json& value) {
  return jsonString(jsonField(jsonMap(value), "url"));
}

}  // namespace

ApiMultipartFile courtArtworkFile(const std::string& dataUri) {
  const auto head = base64DataUriHeadPattern().firstMatch(dataUri);
  if (!head) {
    // A data URI without base64 content carries no picture this editor accepts.
    if (g_ascii_strncasecmp(dataUri.c_str(), "data:", 5) == 0) throw ImageFileError(ImageFileProblem::unsupported);
    throw ImageFileError(ImageFileProblem::notAnImage);
  }
  std::string bytes = decodeBase64(dataUri.substr(head->end));
  const ImageBytes signature(bytes.begin(),
                             bytes.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min<std::size_t>(bytes.size(), 16)));
  const std::optional<std::string> mimeType = detectImageMimeType(signature);
  if (!mimeType || !isAllowedCourtType(*mimeType)) {
    throw ImageFileError(ImageFileProblem::unsupported);
  }
  if (bytes.size() > kCourtArtworkMaxBytes) throw ImageFileError(ImageFileProblem::tooBig);
  return {.fieldName = "File",
          .bytes = std::move(bytes),
          .fileName = imageFileName("court", *mimeType),
          .contentType = *mimeType};
}

std::string courtArtworkUploadKey(const std::string& teamId, const std::string& dataUri) {
  std::unique_ptr<gchar, decltype(&g_free)> digest(
      g_compute_checksum_for_data(G_CHECKSUM_SHA256,
                                  reinterpret_cast<const guchar*>(dataUri.data()),
                                  dataUri.size()),
      &g_free);
  return teamId + ":" + digest.get();
}

ui::Future<std::string> ArenaAppearanceApi::uploadCourtArtwork(std::string teamId,
                                                               std::string dataUri) const {
  ApiMultipartBody body;
  body.fields.emplace_back("TeamId", std::move(teamId));
  body.files.push_back(courtArtworkFile(dataUri));
  std::function<ui::Future<std::string>()> upload = [body = ApiBody(std::move(body))] {
    return apiPost<std::string>(kUploadPath, body, {.decode = &uploadedUrl});
  };
  ui::Future<std::string> uploaded = retryWhileServerBusy<std::string>(std::move(upload));
  co_return co_await uploaded;
}

}  // namespace hf
