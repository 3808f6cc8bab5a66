// The small records around editing a team's identity and sharing its players with the
// national staff: until when the team's name may be changed for free
// ("/team/GetTeamNameChange"), what the team information and jersey editors save, and the
// club's player sharing ("/nationalstaff/GetClubSharing", also the answer of its update).
// Readers never fail (a value that is not an object reads as an empty one; only a real
// boolean counts); writers write every key in order, nulls as null. Immutable values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct TeamNameChange {
  // Null when absent or not a date. A date-time text without a zone ("Z" or a "+" offset)
  // is taken as UTC.
  std::optional<ui::DateTime> freeUntil;
  static TeamNameChange fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"freeUntil": ISO 8601 in UTC, or null}
};

struct TeamCourtColors {
  std::optional<std::string> linesColor;
  std::optional<std::string> homeShotColor;
  std::optional<std::string> awayShotColor;
  ui::Json toJson() const;
};

// What the team information editor saves: its initials with the team's current avatars and
// court colours.
struct UpdateTeamData {
  std::string initials;
  std::optional<double> homeAvatar;
  std::optional<double> awayAvatar;
  TeamCourtColors court;
  ui::Json toJson() const;  // "initials", "homeAvatar", "awayAvatar", "court"
};

struct JerseyTextBlock {
  std::optional<std::string> textValue;
  double posX = 0;  // position on the jersey
  double posY = 0;
  double size = 0;
  ui::Json toJson() const;
};

// What the jersey editor saves.
struct UpdateJerseyData {
  std::string design;      // the home design
  std::string awayDesign;  // the away design
  std::optional<std::int64_t> number;  // the number shown on the jersey
  bool hasLogo = false;
  std::int64_t textFont = 0;  // index of the text font
  double textSize = 0;
  std::string textColor;
  std::optional<std::string> textBorderColor;
  std::string awayTextColor;
  std::optional<std::string> awayTextBorderColor;
  JerseyTextBlock frontText;
  JerseyTextBlock backText;
  // The editor's object of further jersey settings, written as given; null writes {}.
  std::shared_ptr<const ui::Json> extras;
  ui::Json toJson() const;  // the thirteen keys in declaration order
};

struct JerseyBodyColors {
  std::string main;
  std::string secondary;
  std::string tertiary;
  ui::Json toJson() const;
};

// The home and away body colours of the jersey editor.
struct JerseySideColors {
  JerseyBodyColors home;
  JerseyBodyColors away;
  ui::Json toJson() const;  // {"home": {...}, "away": {...}}
};

// The five team identity reads, dropped together (in this order) after every identity
// write; as prefixes, "/team/GetNationalTeam" also drops the national-team advert reads.
extern const std::vector<std::string> kTeamIdentityReads;

// A team's colour triple as the colour editor saves it.
struct TeamColors {
  std::optional<std::string> primaryColor;
  std::optional<std::string> secondaryColor;
  std::optional<std::string> tertiaryColor;
  ui::Json toJson() const;  // "primaryColor", "secondaryColor", "tertiaryColor"
};

// The jersey's text font names by font index ("Arial" .. "Impact"); nullopt outside 0..15.
std::optional<std::string> jerseyFontName(std::int64_t index);

// The training plan write. Stateless; loop thread only.
class TrainingApi {
 public:
  // "/team/UpdateTraining" with teamId, trainingType, trainingPositions (nulls as null);
  // drops "/team/GetTraining" after success.
  ui::Future<void> updateTraining(std::string teamId, std::optional<std::string> trainingType,
                                  std::optional<std::vector<std::string>> trainingPositions) const;
};

struct ClubSharingPlayer {
  std::string id;
  std::string countryId;
  bool isShared = false;
  static ClubSharingPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ClubSharing {
  bool isShared = false;
  std::vector<ClubSharingPlayer> players;
  static ClubSharing fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
