#include "app/api/models/account_event_records.h"

#include <algorithm>
#include <cmath>

#include "app/api/models/account_api.h"
#include "app/api/models/model_json_private.h"
#include "toolkit/foundation/utf.h"

namespace hf {

namespace {

std::string joinedName(const std::string& first, const std::string& last) {
  return ui::trim(first + " " + last);
}

AllStarShooterRound roundAt(const AllStarRoundPlan& plan, std::int64_t nowMs) {
  RevealState state = revealRound(plan.shots, plan.startMs, plan.endMs, nowMs);
  return {.shots = std::move(state.shots),
          .shotCount = static_cast<int>(plan.shots.size()),
          .points = state.points,
          .complete = state.complete};
}

}  // namespace

CreatedPrivateLeague CreatedPrivateLeague::fromJson(const ui::Json&) { return {}; }

int allStarShotPoints(AllStarShotResult result) {
  switch (result) {
    case AllStarShotResult::miss:
      return 0;
    case AllStarShotResult::single:
      return 1;
    case AllStarShotResult::moneyBall:
      return 2;
  }
  return 0;
}

RevealState revealRound(const std::vector<AllStarShotResult>& shots,
                        std::optional<std::int64_t> startMs, std::optional<std::int64_t> endMs,
                        std::int64_t nowMs) {
  const std::size_t n = shots.size();
  std::size_t revealed = 0;
  if (endMs && nowMs >= *endMs) {
    revealed = n;
  } else if (startMs && endMs && nowMs >= *startMs && n > 0) {
    const double perShot = static_cast<double>(*endMs - *startMs) / static_cast<double>(n);
    const double k = perShot > 0 ? std::floor(static_cast<double>(nowMs - *startMs) / perShot)
                                 : static_cast<double>(n);
    revealed = static_cast<std::size_t>(std::clamp(k, 0.0, static_cast<double>(n)));
  }
  RevealState state;
  state.shots.assign(shots.begin(), shots.begin() + static_cast<std::ptrdiff_t>(revealed));
  for (AllStarShotResult shot : state.shots) state.points += allStarShotPoints(shot);
  state.complete = revealed == n;
  return state;
}

std::vector<AllStarShooterRow> buildAllStarShooterRows(
    const std::vector<AllStarShooterEntry>& shooters, const std::optional<std::string>& leaderId,
    std::int64_t nowMs) {
  std::vector<AllStarShooterRow> rows;
  std::optional<int> bestFinal;
  for (const AllStarShooterEntry& shooter : shooters) {
    AllStarShooterRow row{.playerId = shooter.playerId,
                          .name = joinedName(shooter.firstName, shooter.lastName),
                          .firstRound = roundAt(shooter.firstRound, nowMs)};
    if (shooter.finalRound) {
      row.finalRound = roundAt(*shooter.finalRound, nowMs);
      bestFinal = std::max(bestFinal.value_or(row.finalRound->points), row.finalRound->points);
    }
    row.isLeader = leaderId && *leaderId == shooter.playerId;
    rows.push_back(std::move(row));
  }
  for (AllStarShooterRow& row : rows) {
    row.isBestFinal = row.finalRound && bestFinal && row.finalRound->points == *bestFinal;
  }
  return rows;
}

ui::Future<void> acknowledgeAccountDeletionReceipt(AccountDeletionReceipt receipt) {
  ui::Future<void> finish = receipt.cleanup;
  co_await finish;
  auto& current = accountDeletionReceipt();
  if (current.value() && *current.value() == receipt) current.setValue(std::nullopt);
}

ui::Future<std::optional<ReleaseNote>> latestReleaseNote() {
  ui::Future<ReleaseNotesPage> page = ReleaseNotesApi().getReleaseNotes(1);
  const ReleaseNotesPage read = co_await page;
  if (read.notes.empty()) co_return std::nullopt;
  co_return read.notes.front();
}

ui::Future<ReleaseNotesPage> loadReleaseNotesPage(std::int64_t offset) {
  return ReleaseNotesApi().getReleaseNotes(10, offset);
}

WhatsNewNoticeSession& WhatsNewNoticeSession::instance() {
  static WhatsNewNoticeSession session;
  return session;
}

bool WhatsNewNoticeSession::hasShown(const std::string& noticeId,
                                     const std::string& releaseNoteId) const {
  return markers_.count(noticeId + "|" + releaseNoteId) != 0;
}

bool WhatsNewNoticeSession::markShown(const std::string& noticeId,
                                      const std::string& releaseNoteId) {
  return markers_.insert(noticeId + "|" + releaseNoteId).second;
}

bool WhatsNewNoticeSession::noteShown(const std::string& noticeId,
                                      const std::string& releaseNoteId) {
  if (!markShown(noticeId, releaseNoteId)) return false;
  ReleaseNotesApi().markSeen(releaseNoteId).ignore();
  return true;
}

}  // namespace hf
