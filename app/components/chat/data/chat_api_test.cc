#include "app/components/chat/data/chat_api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"

namespace hf::chat {
namespace {

using namespace std::chrono_literals;

TEST(ChatApi, DirectsBodyHasUnreadOnlyOnlyWhenAsked) {
  EXPECT_EQ(getDirectsBody(std::nullopt, std::nullopt, false).dump(),
            R"({"before":null,"size":null})");
  EXPECT_EQ(getDirectsBody(ChatDirectsCursor{"m", "c"}, 20, true).dump(),
            R"({"before":{"lastMessageId":"m","conversationId":"c"},"size":20,"unreadOnly":true})");
}

TEST(ChatApi, RetriesWhileTheServerIsBusy) {
  auto http = std::make_shared<testing::FakeHttpTransport>();
  auto previous = installApiClient(testing::makeTestClient(http));
  auto countries = ChatApi{}.getCountries();
  testing::fakeLoop().flushMicrotasks();
  http->answer(200, R"({"error":{"code":"Retry","retryInMilliseconds":1000}})");
  testing::fakeLoop().elapse(999ms);
  EXPECT_EQ(http->requests.size(), 1u);
  testing::fakeLoop().elapse(1ms);
  ASSERT_EQ(http->requests.size(), 2u);
  http->answer(200, R"({"response":{"countries":[{"countryId":"IT","seniorTeamId":"t"}]}})");
  testing::fakeLoop().flushMicrotasks();
  ASSERT_TRUE(countries.isCompleted());
  ASSERT_EQ(countries.peek().size(), 1u);
  EXPECT_EQ(countries.peek()[0].seniorTeamId, "t");
  installApiClient(previous);
}

TEST(ChatApi, GivesUpAfterFiveRetriesAndPassesOtherErrorsAtOnce) {
  auto http = std::make_shared<testing::FakeHttpTransport>();
  auto previous = installApiClient(testing::makeTestClient(http));
  auto busy = ChatApi{}.getDirect("c");
  busy.ignore();
  for (int i = 0; i < 6; ++i) {
    testing::fakeLoop().flushMicrotasks();
    http->answer(200, R"({"error":{"code":"GameServerUnavailable"}})");
    testing::fakeLoop().elapse(200ms);
  }
  EXPECT_EQ(http->requests.size(), 6u);
  ASSERT_TRUE(busy.isCompleted());
  EXPECT_THROW(busy.peek(), ApiError);

  auto denied = ChatApi{}.getDirect("c");
  denied.ignore();
  testing::fakeLoop().flushMicrotasks();
  http->answer(200, R"({"error":{"code":"MissingPermission"}})");
  testing::fakeLoop().elapse(1s);
  EXPECT_EQ(http->requests.size(), 7u);
  ASSERT_TRUE(denied.isCompleted());
  EXPECT_THROW(denied.peek(), ApiError);
  installApiClient(previous);
}

}  // namespace
}  // namespace hf::chat
