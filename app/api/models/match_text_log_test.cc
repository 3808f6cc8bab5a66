// The match text log's load: pages followed by cursor, the three consistency checks, a newer
// load or dispose stopping an older one, and a failure keeping the earlier events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>

#include "app/api/api_test_support.h"
#include "app/api/models/match_events_page.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

// A page of match "m1" with the given sequence indices.
Json page(std::int64_t total, std::vector<int> indices, Json nextCursor = nullptr,
          const char* matchId = "m1") {
  Json events = Json::array();
  for (int i : indices) events.push_back({{"sequenceIndex", i}, {"t", 12}, {"realClock", i * 10}});
  Json out{{"matchId", matchId}, {"totalEvents", total}, {"events", events}};
  if (!nextCursor.is_null()) out["nextCursor"] = nextCursor;
  return out;
}

class MatchTextLogTest : public ::testing::Test {
 protected:
  MatchTextLogReads reads() {
    return {.setup = [this](const std::string& id) {
              setupCalls.push_back(id);
              return ui::Future<MatchViewerSetup>::value(
                  MatchViewerSetup::fromJson(Json{{"matchId", id}}));
            },
            .events = [this](const std::string& id, std::int64_t cursor) {
              cursors.push_back(cursor);
              EXPECT_EQ(id, "m1");
              pending.emplace_back();
              return pending.back().future();
            }};
  }
  // Answers the oldest open page request.
  void answer(const Json& value) {
    ASSERT_FALSE(pending.empty());
    ui::Completer<MatchEventsPage> next = pending.front();
    pending.pop_front();
    next.complete(MatchEventsPage::fromJson(value));
    fakeLoop().flushMicrotasks();
  }
  void fail() {
    ui::Completer<MatchEventsPage> next = pending.front();
    pending.pop_front();
    next.completeError(std::make_exception_ptr(ApiError("MatchNotFound", "gone")));
    fakeLoop().flushMicrotasks();
  }
  std::vector<double> indices(const MatchTextLogController& log) {
    std::vector<double> out;
    for (const MatchChunkEvent& e : log.events()) out.push_back(e.sequenceIndex);
    return out;
  }

  std::vector<std::string> setupCalls;
  std::vector<std::int64_t> cursors;
  std::deque<ui::Completer<MatchEventsPage>> pending;
};

TEST_F(MatchTextLogTest, FollowsTheCursorsAndSortsTheEventsBySequence) {
  MatchTextLogController log("m1", reads());
  int notified = 0;
  const auto listening = log.addListener([&] { ++notified; });
  auto done = log.load();
  EXPECT_EQ(log.read().status, PanelReadStatus::loading);
  answer(page(4, {3, 1}, 5));
  answer(page(4, {2, 1, 0}));  // index 1 again counts once
  EXPECT_EQ(cursors, (std::vector<std::int64_t>{0, 5}));
  EXPECT_EQ(setupCalls, (std::vector<std::string>{"m1"}));
  EXPECT_EQ(log.read().status, PanelReadStatus::ready);
  EXPECT_EQ(indices(log), (std::vector<double>{0, 1, 2, 3}));
  ASSERT_TRUE(log.setup().has_value());
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(done.isCompleted());

  auto single = log.load();
  answer(page(1, {7}));
  EXPECT_EQ(cursors.size(), 3u);
  EXPECT_EQ(indices(log), (std::vector<double>{7}));
}

TEST_F(MatchTextLogTest, ConsistencyFailuresKeepTheEarlierEvents) {
  MatchTextLogController log("m1", reads());
  auto first = log.load();
  answer(page(2, {0, 1}));
  ASSERT_EQ(log.read().status, PanelReadStatus::ready);

  struct Case {
    const char* name;
    std::vector<Json> pages;
    const char* message;
  };
  const Case cases[] = {
      {"cursor 0", {page(3, {0}, 0)}, "Invalid match events cursor"},
      {"negative cursor", {page(3, {0}, -2)}, "Invalid match events cursor"},
      {"cursor again", {page(3, {0}, 4), page(3, {1}, 4)}, "Invalid match events cursor"},
      {"another total", {page(3, {0}, 4), page(5, {1, 2})}, "Inconsistent match events page"},
      {"another match", {page(1, {0}, nullptr, "m2")}, "Inconsistent match events page"},
      {"too few events", {page(3, {0, 1}, 2), page(3, {1})}, "Incomplete match events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto load = log.load();
    for (const Json& p : c.pages) answer(p);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(log.read().status, PanelReadStatus::failed);
    ASSERT_TRUE(log.read().message.has_value());
    EXPECT_NE(log.read().message->find(c.message), std::string::npos) << *log.read().message;
    EXPECT_EQ(indices(log), (std::vector<double>{0, 1}));
  }
  auto failing = log.load();
  fail();
  EXPECT_EQ(log.read().status, PanelReadStatus::failed);
  EXPECT_NE(log.read().message->find("MatchNotFound"), std::string::npos);
}

TEST_F(MatchTextLogTest, ANewerLoadDisposeOrDestructionStopsARunningLoad) {
  {
    MatchTextLogController log("m1", reads());
    auto older = log.load();
    auto newer = log.load();
    answer(page(9, {0}));  // the older load's page: ignored
    EXPECT_EQ(log.read().status, PanelReadStatus::loading);
    EXPECT_TRUE(log.events().empty());
    answer(page(1, {4}));
    EXPECT_EQ(log.read().status, PanelReadStatus::ready);
    EXPECT_EQ(indices(log), (std::vector<double>{4}));

    auto disposedLoad = log.load();
    log.dispose();
    answer(page(1, {5}));
    EXPECT_EQ(indices(log), (std::vector<double>{4}));
  }
  {
    auto log = std::make_unique<MatchTextLogController>("m1", reads());
    auto orphan = log->load();
    log.reset();
    answer(page(2, {0}, 3));  // nothing of the destroyed controller is touched
    EXPECT_TRUE(pending.empty());
  }
}

}  // namespace
}  // namespace hf
