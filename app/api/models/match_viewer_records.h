// The match viewer's status ("/matchviewer/GetStatus") and setup ("/matchviewer/GetSetup")
// records. Readers never fail: a missing, null or mistyped key takes its absent-value and a
// body that is not an object gives a record of absent-values. Writers write every key in
// wire order, nulls as null. Immutable values, shared freely.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct MatchViewerStatus {
  std::string matchId;
  std::string scheduledAt;
  bool isReady = false;
  std::optional<std::string> playbackStartsAt;
  double releasedChunks = 0;
  double chunkCount = 0;
  bool isFinished = false;

  static MatchViewerStatus fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The same eight face numbers as PlayerFaceParts.
struct MatchViewerPlayerAvatar {
  double skinColor = 0;
  double faceType = 0;
  double eyebrowType = 0;
  double eyeType = 0;
  double mouthType = 0;
  double noseType = 0;
  double hairColor = 0;
  double hairType = 0;

  static MatchViewerPlayerAvatar fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchViewerSideJersey {
  std::optional<std::string> mainColor;
  std::optional<std::string> secondaryColor;
  std::optional<std::string> tertiaryColor;

  static MatchViewerSideJersey fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A side's game-day settings; the texts are the server's vocabulary, labelled by the views.
struct MatchViewerSideGameDay {
  std::string offenseStrategy;
  std::string predictionFocus;
  std::string predictionPace;
  std::optional<std::string> defensiveStrategy;
  std::optional<double> effortDifference;
  std::optional<double> ownEffort;

  static MatchViewerSideGameDay fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchViewerPlayer {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  double jerseyNumber = 0;
  bool isStarter = false;
  std::optional<MatchViewerPlayerAvatar> avatar;

  static MatchViewerPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchViewerStaffMember {
  std::string staffId;
  std::string type;
  std::string firstName;
  std::string lastName;
  std::optional<MatchViewerPlayerAvatar> avatar;

  static MatchViewerStaffMember fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchViewerSide {
  std::string matchTeamId;
  std::optional<std::string> teamId;
  std::string name;
  std::string initials;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  std::optional<bool> isHome;  // only a real boolean counts
  double teamIndex = 0;
  std::optional<std::string> logo;
  std::optional<MatchViewerSideJersey> jersey;
  std::optional<MatchViewerSideGameDay> gameDay;
  std::vector<MatchViewerPlayer> players;
  std::optional<std::vector<MatchViewerStaffMember>> staff;

  static MatchViewerSide fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchViewerSetup {
  std::string matchId;
  std::string scheduledAt;
  std::optional<std::string> playbackStartsAt;
  std::optional<double> viewerDurationSeconds;
  double chunkSeconds = 0;
  double chunkCount = 0;
  std::string arenaName;
  std::optional<double> attendance;
  std::vector<MatchViewerSide> teams;

  static MatchViewerSetup fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The viewer modes of the setup read; the read cache keeps the two apart.
inline constexpr const char* kMatchViewerModeThreeDimensional = "ThreeDimensional";
inline constexpr const char* kMatchViewerModeTwoDimensional = "TwoDimensional";

}  // namespace hf
