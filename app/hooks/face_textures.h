// Face textures of the 3-D match court. The web scene cannot fetch asset images itself, so the
// app downloads the eyes, mouth and eyebrow images of each player and hands them over inline
// as data URIs. FaceDataUriCache is the one process-wide cache of such data URIs (bounded by
// total characters, least recently used out first, one download per address at a time);
// FaceTexturesController turns the face numbers of the match rosters into one texture set per
// player and publishes the list as a scene input. Loop thread only.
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
#include <vector>

#include "app/hooks/scene_input.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct PlayerFaceParts;

// The face numbers the textures need (the eyebrow image is chosen by hair colour).
struct FaceKeys {
  double eyeType = 0;
  double mouthType = 0;
  double eyebrowType = 0;
  double hairColor = 0;
  static FaceKeys from(const PlayerFaceParts& face);
  bool operator==(const FaceKeys&) const = default;
};

// One player's textures; a member is none when its image could not be loaded.
struct FaceTextureSet {
  std::optional<std::string> eyes;
  std::optional<std::string> mouth;
  std::optional<std::string> eyebrow;
  ui::Json toJson() const;  // {"eyes", "mouth", "eyebrow"}, none as null
  bool operator==(const FaceTextureSet&) const = default;
};

// The three image addresses of a face under `base` (no trailing slash needed):
// "/faces/eyes/<eyeType>.png", "/faces/mouth/<mouthType>.png",
// "/faces/eyebrow/<hairColor>/<eyebrowType>.png".
struct FaceImageAddresses {
  std::string eyes, mouth, eyebrow;
};
FaceImageAddresses faceImageAddresses(const FaceKeys& keys, std::string_view base);

// The MIME type of image bytes from their signature: JPEG, GIF, WebP, else PNG.
std::string imageMimeType(std::string_view bytes);
// "data:<mime>;base64,<standard Base64 of bytes>".
std::string imageDataUri(std::string_view bytes);

inline constexpr std::size_t kFaceDataUriBudget = 2'097'152;

class FaceDataUriCache {
 public:
  // Downloads the bytes at an address; fails for a status outside 2xx or a transport failure.
  using Fetch = std::function<ui::Future<std::string>(std::string url)>;

  explicit FaceDataUriCache(Fetch fetch, std::size_t budget = kFaceDataUriBudget);
  FaceDataUriCache(const FaceDataUriCache&) = delete;
  FaceDataUriCache& operator=(const FaceDataUriCache&) = delete;

  // The process's cache, downloading through the app's image fetch; created on first use.
  static FaceDataUriCache& instance();

  // The data URI of the image at `url`, or none when the download failed (failures are not
  // remembered). A hit becomes the most recent entry. Never fails.
  ui::Future<std::optional<std::string>> dataUriFor(const std::string& url);

  std::size_t totalChars() const { return totalChars_; }
  bool holds(const std::string& url) const { return uris_.count(url) != 0; }

 private:
  void remember(const std::string& url, std::string uri);

  Fetch fetch_;
  std::size_t budget_;
  std::list<std::string> order_;  // oldest first
  std::map<std::string, std::pair<std::string, std::list<std::string>::iterator>> uris_;
  std::size_t totalChars_ = 0;
  std::map<std::string, ui::Future<std::optional<std::string>>> inFlight_;
  std::shared_ptr<FaceDataUriCache*> self_;
};

// Owned by the match court's roster controller and disposed with it.
class FaceTexturesController final : public ui::ChangeNotifier {
 public:
  // `cache` null: FaceDataUriCache::instance(); `imageBase` none: the run-time setting
  // "classicImageAssetBase".
  explicit FaceTexturesController(FaceDataUriCache* cache = nullptr,
                                  std::optional<std::string> imageBase = std::nullopt);
  ~FaceTexturesController() override;

  // Requests the textures of these faces (in order); the same faces again do nothing; an empty
  // list settles at once. Never notifies by itself; notifies when the textures arrive.
  void setFaces(const std::vector<FaceKeys>& faces);

  // Ready with one set per face once the current request's textures are all known.
  SceneInput<std::vector<FaceTextureSet>> sceneState() const;
  const std::vector<FaceTextureSet>& textures() const { return textures_; }

  void dispose() noexcept override;

 private:
  static ui::Future<void> load(std::weak_ptr<FaceTexturesController*> self,
                               std::uint64_t generation, std::string key,
                               std::vector<ui::Future<std::optional<std::string>>> uris);

  FaceDataUriCache* cache_;
  std::string imageBase_;
  std::optional<std::string> requestKey_;
  std::optional<std::string> loadedKey_;
  std::vector<FaceTextureSet> textures_;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::shared_ptr<FaceTexturesController*> self_;
};

}  // namespace hf
