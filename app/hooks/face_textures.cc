#include "app/hooks/face_textures.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

#include "app/api/models/player_face_parts.h"
#include "app/config/runtime_config.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/net/soup_http_transport.h"

namespace hf {
namespace {

std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    const auto c = static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[a >> 2];
    out += kAlphabet[((a & 3) << 4) | (b >> 4)];
    out += kAlphabet[((b & 15) << 2) | (c >> 6)];
    out += kAlphabet[c & 63];
  }
  if (i + 1 == bytes.size()) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    out += kAlphabet[a >> 2];
    out += kAlphabet[(a & 3) << 4];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out += kAlphabet[a >> 2];
    out += kAlphabet[((a & 3) << 4) | (b >> 4)];
    out += kAlphabet[(b & 15) << 2];
    out += '=';
  }
  return out;
}

ui::Future<std::string> fetchImageBytes(std::string url) {
  static ui::SoupHttpTransport* transport = new ui::SoupHttpTransport();
  ui::HttpRequest request;
  request.url = url;
  ui::Future<ui::HttpResponse> sent = transport->send(std::move(request));
  const ui::HttpResponse response = co_await std::move(sent);
  if (response.status < 200 || response.status > 299) {
    throw std::runtime_error("image fetch failed with status " + std::to_string(response.status));
  }
  co_return response.body;
}

std::string trimTrailingSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

FaceKeys FaceKeys::from(const PlayerFaceParts& face) {
  return {.eyeType = face.eyeType,
          .mouthType = face.mouthType,
          .eyebrowType = face.eyebrowType,
          .hairColor = face.hairColor};
}

ui::Json FaceTextureSet::toJson() const {
  const auto text = [](const std::optional<std::string>& v) {
    return v ? ui::Json(*v) : ui::Json(nullptr);
  };
  return ui::Json{{"eyes", text(eyes)}, {"mouth", text(mouth)}, {"eyebrow", text(eyebrow)}};
}

FaceImageAddresses faceImageAddresses(const FaceKeys& keys, std::string_view base) {
  const std::string root = trimTrailingSlash(std::string(base));
  return {
      .eyes = root + "/faces/eyes/" + ui::jsNumberToString(keys.eyeType) + ".png",
      .mouth = root + "/faces/mouth/" + ui::jsNumberToString(keys.mouthType) + ".png",
      .eyebrow = root + "/faces/eyebrow/" + ui::jsNumberToString(keys.hairColor) + "/" +
                 ui::jsNumberToString(keys.eyebrowType) + ".png",
  };
}

std::string imageMimeType(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return "image/jpeg";
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "GIF8") return "image/gif";
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  return "image/png";
}

std::string imageDataUri(std::string_view bytes) {
  return "data:" + imageMimeType(bytes) + ";base64," + base64(bytes);
}

FaceDataUriCache::FaceDataUriCache(Fetch fetch, std::size_t budget)
    : fetch_(std::move(fetch)), budget_(budget),
      self_(std::make_shared<FaceDataUriCache*>(this)) {}

FaceDataUriCache& FaceDataUriCache::instance() {
  static FaceDataUriCache* cache = new FaceDataUriCache(
      [](std::string url) { return fetchImageBytes(std::move(url)); });
  return *cache;
}

ui::Future<std::optional<std::string>> FaceDataUriCache::dataUriFor(const std::string& url) {
  if (const auto hit = uris_.find(url); hit != uris_.end()) {
    order_.splice(order_.end(), order_, hit->second.second);  // most recent now
    return ui::Future<std::optional<std::string>>::value(hit->second.first);
  }
  if (const auto pending = inFlight_.find(url); pending != inFlight_.end()) return pending->second;

  ui::Future<std::string> bytes;
  try {
    bytes = fetch_(url);
  } catch (...) {
    bytes = ui::Future<std::string>::error(std::current_exception());
  }
  ui::Completer<std::optional<std::string>> result;
  ui::Future<std::optional<std::string>> future = result.future();
  inFlight_[url] = future;
  std::weak_ptr<FaceDataUriCache*> self = self_;
  bytes.onComplete([self, url, result](const ui::Future<std::string>& done) {
    std::optional<std::string> uri;
    if (!done.hasError()) uri = imageDataUri(done.peek());
    if (const auto alive = self.lock()) {
      FaceDataUriCache& cache = **alive;
      cache.inFlight_.erase(url);
      if (uri) cache.remember(url, *uri);
    }
    result.complete(std::move(uri));
  });
  return future;
}

void FaceDataUriCache::remember(const std::string& url, std::string uri) {
  if (const auto old = uris_.find(url); old != uris_.end()) {
    totalChars_ -= old->second.first.size();
    order_.erase(old->second.second);
    uris_.erase(old);
  }
  totalChars_ += uri.size();
  order_.push_back(url);
  uris_.emplace(url, std::make_pair(std::move(uri), std::prev(order_.end())));
  while (totalChars_ > budget_ && !order_.empty()) {
    const auto oldest = uris_.find(order_.front());
    totalChars_ -= oldest->second.first.size();
    uris_.erase(oldest);
    order_.pop_front();
  }
}

FaceTexturesController::FaceTexturesController(FaceDataUriCache* cache,
                                               std::optional<std::string> imageBase)
    : cache_(cache ? cache : &FaceDataUriCache::instance()),
      imageBase_(imageBase ? *imageBase
                           : RuntimeConfig::value("classicImageAssetBase").value_or("")),
      self_(std::make_shared<FaceTexturesController*>(this)) {}

FaceTexturesController::~FaceTexturesController() {
  if (!disposed_) dispose();
}

void FaceTexturesController::setFaces(const std::vector<FaceKeys>& faces) {
  std::vector<FaceImageAddresses> addresses;
  ui::Json keyList = ui::Json::array();
  for (const FaceKeys& face : faces) {
    addresses.push_back(faceImageAddresses(face, imageBase_));
    const FaceImageAddresses& a = addresses.back();
    keyList.push_back(ui::Json{{"eyes", a.eyes}, {"mouth", a.mouth}, {"eyebrow", a.eyebrow}});
  }
  std::string key = ui::jsonEncode(keyList);
  if (requestKey_ == key) return;
  requestKey_ = key;
  const std::uint64_t generation = ++generation_;
  if (faces.empty()) {
    loadedKey_ = std::move(key);
    textures_.clear();
    return;
  }
  std::vector<ui::Future<std::optional<std::string>>> uris;
  uris.reserve(addresses.size() * 3);
  for (const FaceImageAddresses& a : addresses) {
    uris.push_back(cache_->dataUriFor(a.eyes));
    uris.push_back(cache_->dataUriFor(a.mouth));
    uris.push_back(cache_->dataUriFor(a.eyebrow));
  }
  load(self_, generation, std::move(key), std::move(uris)).ignore();
}

ui::Future<void> FaceTexturesController::load(
    std::weak_ptr<FaceTexturesController*> self, std::uint64_t generation, std::string key,
    std::vector<ui::Future<std::optional<std::string>>> uris) {
  ui::Future<std::vector<std::optional<std::string>>> all = ui::wait(std::move(uris));
  const std::vector<std::optional<std::string>> values = co_await std::move(all);
  const auto alive = self.lock();
  if (!alive) co_return;
  FaceTexturesController& c = **alive;
  if (c.disposed_ || c.generation_ != generation) co_return;
  std::vector<FaceTextureSet> sets;
  sets.reserve(values.size() / 3);
  for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
    sets.push_back({.eyes = values[i], .mouth = values[i + 1], .eyebrow = values[i + 2]});
  }
  c.loadedKey_ = std::move(key);
  c.textures_ = std::move(sets);
  c.notifyListeners();
}

SceneInput<std::vector<FaceTextureSet>> FaceTexturesController::sceneState() const {
  if (requestKey_ && requestKey_ == loadedKey_) {
    return SceneInput<std::vector<FaceTextureSet>>::ready(textures_);
  }
  return SceneInput<std::vector<FaceTextureSet>>::pending();
}

void FaceTexturesController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
