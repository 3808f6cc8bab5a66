// A team's identity as the game API sends it ("/team/GetTeamIdentity") and the rules that turn
// it into the images match views show: the team logo (an uploaded image, or the country flag
// of a national team) and a match's banner. Immutable values and pure functions, except the
// read; loop thread.
#pragma once

#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct TeamIdentity {
  std::string id;
  std::string name;
  std::string initials;
  std::string countryId;
  std::optional<std::string> nationId;
  std::string teamType;
  std::optional<std::string> logo;
  std::optional<std::string> banner;
  static TeamIdentity fromJson(const ui::Json& value);
  ui::Json toJson() const;  // eight keys, nulls as null
};

// The cached read of "/team/GetTeamIdentity" with {"teamId"}: many cards showing one team
// share one request.
ui::Future<TeamIdentity> getTeamIdentity(std::string teamId);

// The trimmed logo when not blank; else the flag of a national team with a country; else none.
std::optional<std::string> teamLogoUrl(const std::string& countryId, const std::string& teamType,
                                       const std::optional<std::string>& logo = std::nullopt);

// The flag image (240 px high) of a country code from the flag service: "<base>h240/<code>.png"
// with the service's code ("UK" -> "gb", "ENG" -> "gb-eng", "SCO"/"SCT" -> "gb-sct",
// "WAL"/"WLS" -> "gb-wls", "NIR" -> "gb-nir", others in lower case). The base address is the
// run-time setting "flagImageBaseUrl", else kDefaultFlagImageBaseUrl.
std::string countryFlagUrl(const std::string& code);
inline constexpr const char kDefaultFlagImageBaseUrl[] = "https://flagcdn.com/";

// The banner of a match: its trimmed background, else its trimmed artwork, else the default
// competition banner of its type ("AllStar" counts as "League"); none without any.
std::optional<std::string> matchBannerImage(const std::optional<std::string>& artwork,
                                            const std::optional<std::string>& matchType,
                                            const std::optional<std::string>& background = std::nullopt);

}  // namespace hf
