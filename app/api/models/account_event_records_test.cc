// The shoot-out reveal and rows, the deletion receipt's acknowledgement, the release-note
// reads of the what's-new screens and the notice session.
#include "app/api/models/account_event_records.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using Shot = AllStarShotResult;

TEST(AllStarReveal, RevealsShotsEvenlyBetweenStartAndEnd) {
  const std::vector<Shot> four = {Shot::single, Shot::moneyBall, Shot::miss, Shot::single};
  struct Case {
    const char* name;
    std::vector<Shot> shots;
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    std::int64_t now;
    std::size_t revealed;
    int points;
    bool complete;
  };
  const Case cases[] = {
      {"before the start", four, 1000, 2000, 999, 0, 0, false},
      {"at the start", four, 1000, 2000, 1000, 0, 0, false},
      {"one quarter in", four, 1000, 2000, 1250, 1, 1, false},
      {"just before the second", four, 1000, 2000, 1499, 1, 1, false},
      {"half way", four, 1000, 2000, 1500, 2, 3, false},
      {"just before the end", four, 1000, 2000, 1999, 3, 3, false},
      {"at the end", four, 1000, 2000, 2000, 4, 4, true},
      {"unknown start, end passed", four, std::nullopt, 2000, 2500, 4, 4, true},
      {"unknown start, end ahead", four, std::nullopt, 2000, 1500, 0, 0, false},
      {"unknown end", four, 1000, std::nullopt, 5000, 0, 0, false},
      {"no shots is complete", {}, std::nullopt, std::nullopt, 0, 0, 0, true},
      {"start equals end", four, 1000, 1000, 1000, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RevealState state = revealRound(c.shots, c.start, c.end, c.now);
    EXPECT_EQ(state.shots,
              std::vector<Shot>(c.shots.begin(), c.shots.begin() + c.revealed));
    EXPECT_EQ(state.points, c.points);
    EXPECT_EQ(state.complete, c.complete);
  }
}

TEST(AllStarRows, NamesLeaderAndBestFinal) {
  const AllStarRoundPlan done{.shots = {Shot::moneyBall, Shot::single}, .startMs = 0, .endMs = 10};
  const AllStarRoundPlan weak{.shots = {Shot::single, Shot::miss}, .startMs = 0, .endMs = 10};
  const AllStarRoundPlan later{.shots = {Shot::moneyBall}, .startMs = 100, .endMs = 200};
  const std::vector<AllStarShooterEntry> shooters = {
      {.playerId = "a", .firstName = " Ann", .lastName = "", .firstRound = done,
       .finalRound = done},
      {.playerId = "b", .firstName = "Bo", .lastName = "Lee", .firstRound = weak,
       .finalRound = weak},
      {.playerId = "c", .firstName = "Cy", .lastName = "Ray", .firstRound = done,
       .finalRound = later},
      {.playerId = "d", .firstName = "Di", .lastName = "Fox", .firstRound = done},
  };
  const auto rows = buildAllStarShooterRows(shooters, std::string("b"), 50);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "Ann");
  EXPECT_EQ(rows[1].name, "Bo Lee");
  EXPECT_EQ(rows[0].firstRound,
            (AllStarShooterRound{{Shot::moneyBall, Shot::single}, 2, 3, true}));
  EXPECT_EQ(rows[2].finalRound, (AllStarShooterRound{{}, 1, 0, false}));  // not started
  EXPECT_FALSE(rows[3].finalRound.has_value());
  const bool leaders[] = {false, true, false, false};
  const bool best[] = {true, false, false, false};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].playerId);
    EXPECT_EQ(rows[i].isLeader, leaders[i]);
    EXPECT_EQ(rows[i].isBestFinal, best[i]);
  }
  // Later the third shooter's money ball ties the best final.
  const auto after = buildAllStarShooterRows(shooters, std::nullopt, 300);
  EXPECT_TRUE(after[0].isBestFinal);
  EXPECT_FALSE(after[1].isBestFinal);
  EXPECT_FALSE(after[2].isBestFinal);  // 2 points against 3
  EXPECT_FALSE(after[1].isLeader);
}

TEST(AccountDeletionReceipt, AcknowledgingClearsOnlyTheSameReceipt) {
  auto& observable = accountDeletionReceipt();
  ui::Completer<void> firstWork;
  const AccountDeletionReceipt first{.deletesAt = ui::DateTime::fromMillisecondsSinceEpoch(1000),
                                     .cleanup = firstWork.future()};
  observable.setValue(first);
  ui::Future<void> acknowledged = acknowledgeAccountDeletionReceipt(first);
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(acknowledged.isCompleted());  // waits for the follow-up work
  EXPECT_TRUE(observable.value().has_value());
  firstWork.complete();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(acknowledged.isCompleted());
  EXPECT_FALSE(observable.value().has_value());

  // A receipt replaced meanwhile stays.
  ui::Completer<void> oldWork;
  const AccountDeletionReceipt old{.deletesAt = ui::DateTime::fromMillisecondsSinceEpoch(1000),
                                   .cleanup = oldWork.future()};
  const AccountDeletionReceipt newer{
      .deletesAt = ui::DateTime::fromMillisecondsSinceEpoch(2000),
      .cleanup = ui::Future<void>::value()};
  observable.setValue(old);
  ui::Future<void> late = acknowledgeAccountDeletionReceipt(old);
  observable.setValue(newer);
  oldWork.complete();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(late.isCompleted());
  ASSERT_TRUE(observable.value().has_value());
  EXPECT_EQ(*observable.value(), newer);
  observable.setValue(std::nullopt);
}

class ReleaseNoteReadsTest : public testing::EndpointTest {};

TEST_F(ReleaseNoteReadsTest, LatestNoteAndPages) {
  auto latest = latestReleaseNote();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(path(0), "/public/GetReleaseNotes");
  EXPECT_EQ(body(0), Json::parse(R"({"offset":0,"size":1})"));
  answer(Json::parse(R"({"notes":[{"id":"r9","version":"1.9"}]})"));
  ASSERT_TRUE(latest.isCompleted() && !latest.hasError());
  ASSERT_TRUE(latest.peek().has_value());
  EXPECT_EQ(latest.peek()->id, "r9");

  auto none = latestReleaseNote();
  fakeLoop().flushMicrotasks();
  answer(Json::parse(R"({"notes":[],"total":0})"));
  ASSERT_TRUE(none.isCompleted() && !none.hasError());
  EXPECT_FALSE(none.peek().has_value());

  auto page = loadReleaseNotesPage(20);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(body(2), Json::parse(R"({"offset":20,"size":10})"));
  answer(Json::parse(R"({"notes":[{"id":"a"},{"id":"b"}]})"));
  ASSERT_TRUE(page.isCompleted() && !page.hasError());
  EXPECT_EQ(page.peek().total, 2);
}

TEST_F(ReleaseNoteReadsTest, NoticeSessionReportsEachNoteOnceAndIgnoresFailures) {
  WhatsNewNoticeSession& session = WhatsNewNoticeSession::instance();
  session.clear();
  EXPECT_TRUE(session.noteShown("shell", "r1"));
  EXPECT_FALSE(session.noteShown("shell", "r1"));  // already marked: nothing sent
  EXPECT_TRUE(session.hasShown("shell", "r1"));
  EXPECT_FALSE(session.hasShown("other", "r1"));
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(path(0), "/releasenote/MarkSeen");
  EXPECT_EQ(body(0), Json::parse(R"({"releaseNoteId":"r1"})"));
  http_->answer(500, "oops");  // the failure is not reported anywhere
  fakeLoop().flushMicrotasks();
  session.clear();
}

}  // namespace
}  // namespace hf
