#include "app/config/runtime_config.h"

namespace hf {

namespace {
bool& loadedFlag() {
  static bool loaded = false;
  return loaded;
}
}  // namespace

ui::Future<void> RuntimeConfig::load(ui::Duration /*timeout*/) {
  loadedFlag() = true;
  return ui::Future<void>::value();
}

bool RuntimeConfig::isLoaded() { return loadedFlag(); }

std::optional<std::string> RuntimeConfig::value(std::string_view /*key*/) { return std::nullopt; }

}  // namespace hf
