// The full profile of a club ("/team/GetManagedTeam") or national team
// ("/team/GetNationalTeam") and the team's accent colour derived from it, per team id.
// Profile reads never surface errors: a failed or malformed read is no profile, and the
// accent then falls back to "#FF9508". Records are immutable values with lenient readers and
// writers in key order. Loop thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/api/models/derived_values.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

struct TeamIdentity;

// A JSON value kept as decoded; null for a missing key or JSON null.
using RawJson = std::shared_ptr<const ui::Json>;

struct ApiTeamColors {
  std::optional<std::string> primaryColor, secondaryColor, tertiaryColor;
  static ApiTeamColors fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiHqAppearance {
  std::optional<std::string> plasterColor, terrazzoColor, mullionsColor, panelsColor,
      accentPanelColor, glassColor, baseSlabColor, stairsColor, floorColor, floorMaterial;
  static ApiHqAppearance fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ManagedTeamInfoJersey {
  RawJson design, awayDesign;
  // Only the entries holding a text; none when the value is not an object.
  std::optional<std::map<std::string, std::string>> classicColors;
  std::optional<double> number;
  std::optional<bool> hasLogo;
  std::optional<std::string> textFont;
  RawJson textSize;
  std::optional<std::string> textColor, textBorderColor, awayTextColor, awayTextBorderColor,
      frontText, backText, logo;
  RawJson frontTextPosX, frontTextPosY, backTextPosX, backTextPosY, logoPosX, logoPosY;
  std::optional<std::string> homeMainColor, homeSecondaryColor, homeTertiaryColor, awayMainColor,
      awaySecondaryColor, awayTertiaryColor;
  RawJson frontTextSize, backTextSize;
  RawJson extras;  // an object, or null when the value is not an object

  static ManagedTeamInfoJersey fromJson(const ui::Json& value);
  // Every key (none as null) except "classicColors" and "extras" when none.
  ui::Json toJson() const;
};

struct NationalTeamInfoUser {
  std::string id, username;
  static NationalTeamInfoUser fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamInfo {
  std::optional<double> managerPopularity, totalVotes;
  std::optional<bool> userVoteForManager;
  bool canVoteForManager = false;
  std::optional<std::string> managerVoteRestriction;
  std::optional<NationalTeamInfoUser> user;
  std::optional<std::string> logo, banner;
  std::optional<double> homeAvatar, awayAvatar;
  std::optional<ManagedTeamInfoJersey> jersey;
  std::optional<ApiHqAppearance> headquarters;
  std::optional<ApiTeamColors> colorIdentity;
  static NationalTeamInfo fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ManagedTeamInfoCountry {
  std::string id;
  std::optional<std::string> containerCountryId;
  static ManagedTeamInfoCountry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
struct ManagedTeamInfoUser {
  std::string id, username;
  std::optional<std::string> lastActiveAt;
  static ManagedTeamInfoUser fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
struct ManagedTeamInfoLeague {
  std::string id;
  std::optional<std::string> name;
  std::optional<double> level;
  static ManagedTeamInfoLeague fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
struct ManagedTeamInfoCourt {
  std::optional<std::string> background, linesColor, homeShotColor, awayShotColor;
  static ManagedTeamInfoCourt fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ManagedTeamInfo {
  std::optional<std::string> name, logo, banner;
  std::optional<double> homeAvatar, awayAvatar;
  std::optional<ManagedTeamInfoCourt> court;
  std::optional<ManagedTeamInfoJersey> jersey;
  std::optional<ApiHqAppearance> headquarters;
  std::optional<ApiTeamColors> colorIdentity;
  ManagedTeamInfoCountry country;  // always present (an empty object when missing)
  std::optional<ManagedTeamInfoLeague> league;
  std::optional<ManagedTeamInfoUser> user;
  static ManagedTeamInfo fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A national team seen as a managed team, so that the team info editor edits it like a club:
// the identity's name and country (none and "" without an identity), the national team's
// artwork, avatars, jersey and colour identity, its user without a last activity, an empty
// court, and no headquarters or league.
ManagedTeamInfo managedTeamInfoOfNational(const NationalTeamInfo& national,
                                          const TeamIdentity* identity);

// The team info editor's colour draft of a team: per slot the first colour that is not null
// among the colour identity, the jersey and the court (see teamColorDraftOf).
TeamColorDraft teamColorDraftOf(const ManagedTeamInfo& team);

// "/team/GetNationalTeam" {"teamId"} and "/team/GetManagedTeam" {"id", "teamId"} (the id under
// both keys), cached reads.
ui::Future<NationalTeamInfo> getNationalTeamInfo(std::string teamId);
ui::Future<ManagedTeamInfo> getManagedTeam(std::string teamId);

using NationalTeamReader = std::function<ui::Future<NationalTeamInfo>(std::string teamId)>;
using ManagedTeamReader = std::function<ui::Future<ManagedTeamInfo>(std::string teamId)>;
extern const ui::Provider<NationalTeamReader> nationalTeamReaderProvider;
extern const ui::Provider<ManagedTeamReader> managedTeamReaderProvider;

// None for an empty id (no request) and for any failed read.
extern const ui::FutureProviderFamily<std::optional<NationalTeamInfo>, std::string>
    nationalTeamProfileProvider;
extern const ui::FutureProviderFamily<std::optional<ManagedTeamInfo>, std::string>
    managedTeamProfileProvider;

// The accent colour ("#RRGGBB") of one team from its profile: colour identity, home jersey
// colour and (clubs only) the court's home shot colour, first usable, lightened to 0.4;
// "#FF9508" while the profile is missing.
class TeamAccentNotifier : public ui::Notifier<std::string> {
 public:
  TeamAccentNotifier(std::string teamId, bool national)
      : teamId_(std::move(teamId)), national_(national) {}
  std::string build() override;

 private:
  std::string teamId_;
  bool national_;
};

extern const ui::NotifierProviderFamily<TeamAccentNotifier, std::string> teamAccentProvider;
extern const ui::NotifierProviderFamily<TeamAccentNotifier, std::string> nationalTeamAccentProvider;

}  // namespace hf
