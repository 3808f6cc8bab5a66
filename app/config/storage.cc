#include "app/config/storage.h"

#include <nlohmann/json.hpp>

#include "app/config/storage_io.h"

namespace hf {

namespace {

PlatformPreferences& platform() { return PlatformPreferences::instance(); }

}  // namespace

ui::Future<void> SharedPreferencesStore::ensureLoaded() { return platform().load(); }

std::optional<std::string> SharedPreferencesStore::getCachedString(std::string_view key) const {
  try {
    const ui::Json* entries = platform().entries();
    if (!entries) return std::nullopt;
    auto it = entries->find(std::string(key));
    if (it == entries->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  } catch (...) {
    return std::nullopt;
  }
}

ui::Future<std::vector<std::string>> SharedPreferencesStore::keys() {
  try {
    co_await ensureLoaded();
  } catch (...) {
    co_return std::vector<std::string>{};
  }
  std::vector<std::string> out;
  if (const ui::Json* entries = platform().entries()) {
    for (auto it = entries->begin(); it != entries->end(); ++it) out.push_back(it.key());
  }
  co_return out;
}

ui::Future<std::optional<std::string>> SharedPreferencesStore::getString(std::string key) {
  try {
    co_await ensureLoaded();
  } catch (...) {
    co_return std::nullopt;
  }
  co_return getCachedString(key);
}

ui::Future<void> SharedPreferencesStore::setString(std::string key, std::string value) {
  co_await ensureLoaded();
  co_await platform().setValue(key, ui::Json(std::move(value)));
}

ui::Future<void> SharedPreferencesStore::remove(std::string key) {
  co_await ensureLoaded();
  co_await platform().remove(key);
}

SharedPreferencesStore& sharedPreferencesStore() {
  static SharedPreferencesStore* store = new SharedPreferencesStore();
  return *store;
}

ui::Future<void> HfStorage::warmUp() { return sharedPreferencesStore().ensureLoaded(); }

ui::Future<std::vector<std::string>> MemoryKeyValueStore::keys() {
  std::vector<std::string> out;
  for (const auto& [key, value] : values_) out.push_back(key);
  return ui::Future<std::vector<std::string>>::value(std::move(out));
}

ui::Future<std::optional<std::string>> MemoryKeyValueStore::getString(std::string key) {
  auto it = values_.find(key);
  return ui::Future<std::optional<std::string>>::value(
      it == values_.end() ? std::nullopt : std::optional<std::string>(it->second));
}

ui::Future<void> MemoryKeyValueStore::setString(std::string key, std::string value) {
  values_[std::move(key)] = std::move(value);
  return ui::Future<void>::value();
}

ui::Future<void> MemoryKeyValueStore::remove(std::string key) {
  values_.erase(key);
  return ui::Future<void>::value();
}

std::optional<std::string> HfStorageSceneStore::read(std::string_view key) const {
  return sharedPreferencesStore().getCachedString(key);
}

void HfStorageSceneStore::write(std::string key, std::string value) {
  sharedPreferencesStore().setString(std::move(key), std::move(value)).ignore();
}

}  // namespace hf
