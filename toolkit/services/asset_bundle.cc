#include "toolkit/services/asset_bundle.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "toolkit/foundation/check.h"
#include "toolkit/foundation/json_codec.h"

namespace ui {

namespace {
std::unique_ptr<AssetBundle>& installedBundle() {
  static std::unique_ptr<AssetBundle> bundle;
  return bundle;
}

std::string quotedKey(std::string_view key) {
  std::string out = "\"";
  for (char c : key) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out + "\"";
}
}  // namespace

AssetLoadException::AssetLoadException(std::string key, std::string_view reason)
    : std::runtime_error("Unable to load asset " + quotedKey(key) + ": " + std::string(reason)),
      key_(std::move(key)) {}

Future<Json> AssetBundle::loadJson(std::string key) {
  const std::string text = co_await loadString(std::move(key));
  co_return jsonDecode(text);
}

FileAssetBundle::FileAssetBundle(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path FileAssetBundle::pathFor(std::string_view key) const {
  const auto reject = [&](std::string_view why) { throw AssetLoadException(std::string(key), why); };
  if (key.empty()) reject("invalid key (empty)");
  if (key.find('\0') != std::string_view::npos) reject("invalid key (NUL character)");
  if (key.find('\\') != std::string_view::npos) reject("invalid key (backslash)");
  if (key.front() == '/') reject("invalid key (absolute path)");
  std::size_t start = 0;
  while (start <= key.size()) {
    const std::size_t end = std::min(key.find('/', start), key.size());
    if (key.substr(start, end - start) == "..") reject("invalid key (outside the assets folder)");
    start = end + 1;
  }
  return root_ / std::filesystem::path(std::string(key));
}

std::string FileAssetBundle::readFile(const std::string& key) const {
  const std::filesystem::path path = pathFor(key);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw AssetLoadException(key, "not found");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetLoadException(key, "cannot be read");
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw AssetLoadException(key, "cannot be read");
  return std::move(content).str();
}

Future<std::vector<std::uint8_t>> FileAssetBundle::loadBytes(std::string key) {
  try {
    const std::string bytes = readFile(key);
    return Future<std::vector<std::uint8_t>>::value(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  } catch (...) {
    return Future<std::vector<std::uint8_t>>::error(std::current_exception());
  }
}

Future<std::string> FileAssetBundle::loadString(std::string key, bool cache) {
  if (cache) {
    if (auto it = strings_.find(key); it != strings_.end()) return it->second;
  }
  Future<std::string> result;
  try {
    result = Future<std::string>::value(readFile(key));
  } catch (...) {
    // A failure is not cached: the asset may appear (or become readable) later.
    return Future<std::string>::error(std::current_exception());
  }
  if (cache) strings_.emplace(std::move(key), result);
  return result;
}

void FileAssetBundle::evict(std::string_view key) {
  if (auto it = strings_.find(key); it != strings_.end()) strings_.erase(it);
}

void FileAssetBundle::clear() { strings_.clear(); }

AssetBundle& rootBundle() {
  HF_CHECK(installedBundle() != nullptr);
  return *installedBundle();
}

std::unique_ptr<AssetBundle> setRootBundle(std::unique_ptr<AssetBundle> bundle) {
  return std::exchange(installedBundle(), std::move(bundle));
}

}  // namespace ui
