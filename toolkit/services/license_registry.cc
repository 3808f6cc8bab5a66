#include "toolkit/services/license_registry.h"

#include <utility>

namespace ui {

namespace {
std::vector<LicenseRegistry::Collector>& collectors() {
  static std::vector<LicenseRegistry::Collector> list;
  return list;
}
}  // namespace

void LicenseRegistry::addLicense(Collector collector) { collectors().push_back(std::move(collector)); }

void LicenseRegistry::reset() { collectors().clear(); }

Future<std::vector<LicenseEntry>> LicenseRegistry::licenses() {
  std::vector<Future<std::vector<LicenseEntry>>> pending;
  for (const Collector& collect : collectors()) {
    try {
      pending.push_back(collect());
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
  std::vector<LicenseEntry> all;
  for (auto& future : pending) {
    try {
      for (auto& entry : co_await future) all.push_back(entry);
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
  co_return all;
}

}  // namespace ui
