// "/headline/GetMyHeadlines": the two parameter forms, the shared read with its retry, and the
// composed items of the feed.
#include "app/api/headlines/headlines_api.h"

#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using testing::fakeLoop;

class HeadlinesApiTest : public testing::EndpointTest {};

TEST_F(HeadlinesApiTest, LeavesOutIncludeGameWideUnlessItIsFalse) {
  auto byDefault = HeadlinesApi().getMyHeadlines("t1");
  auto shared = HeadlinesApi().getMyHeadlines("t1", true);
  auto teamOnly = HeadlinesApi().getMyHeadlines("t1", false);
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);  // the default and an explicit true share one read
  EXPECT_EQ(path(0), "/headline/GetMyHeadlines");
  EXPECT_EQ(http_->requests.at(0)->request.body, R"({"teamId":"t1"})");
  EXPECT_EQ(http_->requests.at(1)->request.body, R"({"teamId":"t1","includeGameWide":false})");
  answer(Json::object());
  answer(Json::object());
  EXPECT_TRUE(byDefault.peek().empty());
  EXPECT_TRUE(shared.peek().empty());
  EXPECT_TRUE(teamOnly.peek().empty());
}

TEST_F(HeadlinesApiTest, ComposesThePhrasableHeadlinesInFeedOrder) {
  auto items = HeadlinesApi().getMyHeadlines("t1");
  answer(Json::parse(R"({
    "headlines": [
      {"id": "a", "teamId": "t1", "type": "EconomyUpdated", "publishedAt": "2025-03-01"},
      {"id": "b", "teamId": "t1", "type": "NoSuchType", "publishedAt": "2025-03-01"},
      {"id": "c", "teamId": "t1", "type": "EconomyUpdated", "publishedAt": "2025-03-02"}],
    "teams": [{"id": "t1", "name": "Rockets"}]
  })"));
  ASSERT_EQ(items.peek().size(), 2u);
  EXPECT_EQ(items.peek()[0].id, "a");
  EXPECT_EQ(items.peek()[1].id, "c");
  EXPECT_EQ(items.peek()[1].publishedAt, "2025-03-02");
}

TEST_F(HeadlinesApiTest, RetriesOnceAfterATransientFailure) {
  auto items = HeadlinesApi().getMyHeadlines("t1");
  items.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(503, "");
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(items.isCompleted());
  fakeLoop().elapse(750ms);
  ASSERT_EQ(http_->requests.size(), 2u);
  http_->answer(503, "");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(items.hasError());
  EXPECT_THROW(std::rethrow_exception(items.errorOrNull()), ApiHttpError);
}

}  // namespace
}  // namespace hf
