#include "app/components/flags/built_in_flags.h"

#include <set>

#include "app/components/flags/built_in_flags_private.h"
#include "app/components/match/team_identity.h"  // kDefaultFlagImageBaseUrl (a constant only)
#include "app/config/runtime_config.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::string_view kDataPrefix = "data:image/png;base64,";

const std::set<std::string, std::less<>>& builtInFlagAddresses() {
  static const auto* addresses = [] {
    auto* out = new std::set<std::string, std::less<>>;
    for (const auto& image : detail::kBuiltInFlagImages) out->insert(std::string(kDataPrefix) + image.base64);
    return out;
  }();
  return *addresses;
}

}  // namespace

std::optional<std::string> builtInFlagDataUri(std::string_view code) {
  const std::string upper = ui::toUpperCase(ui::trim(code));
  for (const auto& image : detail::kBuiltInFlagImages) {
    if (upper == image.code) return std::string(kDataPrefix) + image.base64;
  }
  return std::nullopt;
}

bool isFlagLogo(const std::optional<std::string>& logo) {
  if (!logo || logo->empty()) return false;
  std::string base = RuntimeConfig::value("flagImageBaseUrl").value_or(kDefaultFlagImageBaseUrl);
  if (base.empty() || base.back() != '/') base += '/';
  const std::string prefix = base + "h240/";
  if (logo->compare(0, prefix.size(), prefix) == 0) return true;
  return builtInFlagAddresses().count(*logo) != 0;
}

}  // namespace hf
