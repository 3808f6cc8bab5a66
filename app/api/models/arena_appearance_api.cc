#include "app/api/models/arena_appearance_api.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <utility>

#include "app/api/errors.h"
#include "app/api/models/court_artwork.h"
#include "app/api/models/model_json_private.h"
#include "app/api/models/server_busy_retry.h"
#include "app/api/read_post.h"

namespace hf {

namespace {

constexpr const char* kUploadPath = "/sportcity/UploadCourtArtwork";
constexpr const char* kUpdatePath = "/sportcity/UpdateArenaAppearance";

std::string uploadedUrl(const ui::Json& value) {
  return jsonString(jsonField(jsonMap(value), "url"));
}

const ui::Json& artworkLayers(const ArenaAppearance& appearance) {
  static const ui::Json none;
  return appearance.courtDesign ? jsonField(*appearance.courtDesign, "artworkLayers") : none;
}

// The layer's picture: "image" when it is a text, else "dataUri" when that is one.
const ui::Json* layerPicture(const ui::Json& layer) {
  const ui::Json& image = jsonField(layer, "image");
  if (image.is_string()) return &image;
  const ui::Json& dataUri = jsonField(layer, "dataUri");
  return dataUri.is_string() ? &dataUri : nullptr;
}

}  // namespace

ui::Future<ArenaAppearance> prepareCourtArtwork(std::string teamId, ArenaAppearance appearance) {
  const ui::Json& layers = artworkLayers(appearance);
  if (!layers.is_array()) co_return appearance;
  ui::Json prepared = ui::Json::array();
  for (const ui::Json& layer : layers) {
    const ui::Json* given = layerPicture(layer);
    if (!given) {
      prepared.push_back(layer);
      continue;
    }
    std::string picture = given->get<std::string>();
    if (picture.starts_with("data:")) {
      if (std::optional<std::string> url =
              uploadedCourtPictures().lookup(courtArtworkUploadKey(teamId, picture))) {
        picture = std::move(*url);
      } else {
        ui::Future<std::string> upload = ArenaAppearanceApi().uploadCourtArtwork(teamId, picture);
        std::string uploaded = co_await upload;
        uploadedCourtPictures().remember(teamId, picture, uploaded);
        picture = std::move(uploaded);
      }
    }
    ui::Json copy = layer;
    copy["image"] = picture;
    copy["dataUri"] = std::move(picture);
    prepared.push_back(std::move(copy));
  }
  ui::Json design = ui::Json::object();
  for (const auto& [key, value] : appearance.courtDesign->items()) {
    design[key] = key == "artworkLayers" ? prepared : value;
  }
  co_return ArenaAppearance{.colors = std::move(appearance.colors),
                            .courtDesign = std::make_shared<const ui::Json>(std::move(design))};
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

ui::Future<ArenaAppearance> ArenaAppearanceApi::updateArenaAppearance(
    std::string teamId, ArenaAppearance appearance) const {
  const ui::Json& layers = artworkLayers(appearance);
  if (layers.is_array() && layers.size() > kCourtArtworkMaxLayers) {
    throw CourtArtworkLayerLimitError();
  }
  checkArenaAppearanceForm(appearance);
  ui::Future<ArenaAppearance> preparing = prepareCourtArtwork(teamId, std::move(appearance));
  ArenaAppearance prepared = co_await preparing;
  ui::Future<void> post = apiPost<void>(
      kUpdatePath, ui::Json{{"teamId", teamId}, {"appearance", arenaAppearanceJson(prepared)}});
  try {
    co_await post;
  } catch (const ApiError& error) {
    if (error.code == "InvalidImage") uploadedCourtPictures().forgetTeam(teamId);
    throw;
  }
  // The reads go first: the scenes told of the new appearance reload at once.
  invalidateReads({"/sportcity/GetArena", "/team/GetManagedTeam"});
  rememberArenaAppearance(teamId, prepared);
  co_return prepared;
}

}  // namespace hf
