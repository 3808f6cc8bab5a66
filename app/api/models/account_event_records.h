// Records of single features: the answer of creating a private league, the rows of the
// all-star shoot-out as revealed at a given time, the account deletion receipt's
// acknowledgement, the release-note reads of the what's-new screens and the process-wide
// session of shown what's-new notices. Values and pure functions unless a function says
// otherwise; loop thread.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/models/release_records.h"
#include "app/auth/account_deletion.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The answer of creating a private league: its "competitionId" and "joinCode" are not kept,
// the caller only learns that the call succeeded.
struct CreatedPrivateLeague {
  static CreatedPrivateLeague fromJson(const ui::Json& value);
};

// One shot of the shoot-out.
enum class AllStarShotResult { miss, single, moneyBall };

// Miss 0, single 1, money ball 2.
int allStarShotPoints(AllStarShotResult result);

// The shots of a round revealed at one moment.
struct RevealState {
  std::vector<AllStarShotResult> shots;  // a prefix of the round's shots
  int points = 0;
  bool complete = false;  // every shot revealed
  bool operator==(const RevealState&) const = default;
};

// Reveals the n shots of a round evenly between its start and end (epoch ms): at or after a
// known end, all; otherwise, with both times known and now at or after the start, the first
// floor((now - start) / ((end - start) / n)), at most n; otherwise none. A round without shots
// is always complete.
RevealState revealRound(const std::vector<AllStarShotResult>& shots,
                        std::optional<std::int64_t> startMs, std::optional<std::int64_t> endMs,
                        std::int64_t nowMs);

struct AllStarShooterRound {
  std::vector<AllStarShotResult> shots;  // revealed so far, in shooting order
  int shotCount = 0;                     // the round's number of shots
  int points = 0;                        // of the revealed shots
  bool complete = false;
  bool operator==(const AllStarShooterRound&) const = default;
};

struct AllStarShooterRow {
  std::string playerId;
  std::string name;  // first and last name joined by a blank, trimmed
  AllStarShooterRound firstRound;
  std::optional<AllStarShooterRound> finalRound;  // none: did not reach the final
  bool isLeader = false;     // the event names this shooter as leading or winning
  bool isBestFinal = false;  // the highest final-round points among the finalists (ties share)
  bool operator==(const AllStarShooterRow&) const = default;
};

// A round as the event plans it: every shot and the time span it is played in.
struct AllStarRoundPlan {
  std::vector<AllStarShotResult> shots;
  std::optional<std::int64_t> startMs;
  std::optional<std::int64_t> endMs;
};

struct AllStarShooterEntry {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  AllStarRoundPlan firstRound;
  std::optional<AllStarRoundPlan> finalRound;
};

// The rows at `nowMs`, in the shooters' order.
std::vector<AllStarShooterRow> buildAllStarShooterRows(
    const std::vector<AllStarShooterEntry>& shooters, const std::optional<std::string>& leaderId,
    std::int64_t nowMs);

// Awaits the receipt's follow-up work (its failure is passed on), then clears the
// process-wide receipt, but only when it still holds this receipt.
ui::Future<void> acknowledgeAccountDeletionReceipt(AccountDeletionReceipt receipt);

// The newest release note (a page of one), or none when there is none.
ui::Future<std::optional<ReleaseNote>> latestReleaseNote();
// A page of 10 release notes of the what's-new screen, from `offset`.
ui::Future<ReleaseNotesPage> loadReleaseNotesPage(std::int64_t offset);

// The what's-new notices shown in this process: markers "<notice id>|<release note id>".
class WhatsNewNoticeSession {
 public:
  static WhatsNewNoticeSession& instance();

  bool hasShown(const std::string& noticeId, const std::string& releaseNoteId) const;
  // Adds the marker; true when it was not there yet.
  bool markShown(const std::string& noticeId, const std::string& releaseNoteId);
  // For a notice still on screen and still showing this note: when its marker is new, adds
  // it and tells the server that the note was seen ("/releasenote/MarkSeen"; a failure of
  // that call is ignored). Returns whether the marker was new (the notice then rebuilds).
  bool noteShown(const std::string& noticeId, const std::string& releaseNoteId);
  // Forgets every marker (tests, sign-out).
  void clear() { markers_.clear(); }

 private:
  std::set<std::string> markers_;
};

}  // namespace hf
