#include "app/auth/auth_session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/services/platform_channel.h"

namespace hf {
namespace {

using ui::Json;

class AuthSessionTest : public ::testing::Test {
 protected:
  AuthSessionTest() {
    messenger.setMockMethodCallHandler(
        SecureTokenStore::kChannel, [this](const std::string& method, const Json& args) -> Json {
          calls.push_back(method);
          if (failing) throw ui::PlatformException("SecretServiceUnavailable", "locked");
          EXPECT_EQ(args.at("key"), SecureTokenStore::kTokenKey);
          if (method == "write") stored = args.at("value").get<std::string>();
          if (method == "delete") stored.reset();
          if (method == "read") return stored ? Json(*stored) : Json(nullptr);
          return nullptr;
        });
  }
  void flush() { testing::fakeLoop().flushMicrotasks(); }

  ui::FakePlatformMessenger messenger;
  std::optional<std::string> stored;
  std::vector<std::string> calls;
  bool failing = false;
  std::shared_ptr<AuthSession> session = AuthSession::create();
};

TEST_F(AuthSessionTest, TokenChangesRaiseTheGenerationBeforeTheStoreIsTouched) {
  session->setIdentity("u1", "IT");
  auto write = session->setToken("t1");
  EXPECT_EQ(session->token(), "t1");  // in place before the write completes
  EXPECT_EQ(session->generation(), 1);
  EXPECT_FALSE(session->userId());
  flush();
  ASSERT_TRUE(write.isCompleted());
  EXPECT_EQ(stored, "t1");

  session->setToken("t2").ignore();
  EXPECT_EQ(session->generation(), 2);
  EXPECT_EQ(session->snapshot().token, "t2");
  session->clearToken().ignore();
  flush();
  EXPECT_EQ(session->generation(), 3);
  EXPECT_FALSE(stored);
  EXPECT_EQ(calls, (std::vector<std::string>{"write", "write", "delete"}));
}

TEST_F(AuthSessionTest, EmptyTokenCountsAsSignedOut) {
  session->setToken("").ignore();
  flush();
  EXPECT_FALSE(session->hasToken());
  EXPECT_FALSE(session->snapshot().token);
}

TEST_F(AuthSessionTest, StoreFailures) {
  failing = true;
  auto write = session->setToken("t1");
  write.ignore();
  flush();
  EXPECT_TRUE(write.hasError());  // no plain fallback: the sign-in fails

  auto clear = session->clearToken();
  flush();
  EXPECT_TRUE(clear.isCompleted() && !clear.hasError());
  EXPECT_FALSE(session->hasToken());

  auto load = session->loadStoredToken();
  flush();
  EXPECT_EQ(load.peek(), std::nullopt);
  EXPECT_EQ(session->generation(), 2);
}

TEST_F(AuthSessionTest, LoadReadsTheStoredTokenWithoutANewGeneration) {
  stored = "kept";
  auto load = session->loadStoredToken();
  flush();
  EXPECT_EQ(load.peek(), "kept");
  EXPECT_EQ(session->token(), "kept");
  EXPECT_EQ(session->generation(), 0);

  // A sign-in that lands while the read runs wins over the older stored value.
  stored = "old";
  auto slow = session->loadStoredToken();
  session->setToken("fresh").ignore();
  flush();
  EXPECT_EQ(session->token(), "fresh");
}

}  // namespace
}  // namespace hf
