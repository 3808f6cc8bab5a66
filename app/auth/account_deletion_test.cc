#include "app/auth/account_deletion.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/config/storage.h"
#include "app/auth/kratos_flow_error.h"
#include "app/auth/kratos_records.h"

namespace hf {
namespace {

class AccountDeletionTest : public ::testing::Test {
 protected:
  AccountDeletionTest() {
    services.loadIdentityProfile = [this] {
      ++profileReads;
      AccountIdentityProfile profile;
      profile.username = "Coach";
      return ui::Future<AccountIdentityProfile>::value(profile);
    };
    services.confirmCurrentPassword = [](std::string password) {
      if (password == "wrong") {
        return ui::Future<void>::error(KratosFlowError(
            "The current password is incorrect.", std::nullopt,
            {{"current_password", "The current password is incorrect."}}));
      }
      return ui::Future<void>::value();
    };
    services.scheduleDeletion = [this](std::string username) {
      scheduledFor.push_back(username);
      if (scheduleError) return ui::Future<ui::DateTime>::error(scheduleError);
      return ui::Future<ui::DateTime>::value(ui::DateTime::utc(2030, 1, 1));
    };
    services.signOut = [this] {
      order.push_back("signOut");
      return ui::Future<void>::value();
    };
    services.wipeDevice = [this](std::optional<std::string> userId) {
      order.push_back("wipe:" + userId.value_or("-"));
      return ui::Future<void>::value();
    };
    services.registerPush = [this](const std::string& id) { order.push_back("register:" + id); };
  }
  void flush() { testing::fakeLoop().flushMicrotasks(); }
  std::unique_ptr<AccountDeletionFlow> walkToPassword() {
    auto flow = std::make_unique<AccountDeletionFlow>(services);
    flow->setSignedInUser("u1", "Coach");
    flow->continueStep();
    for (int i = 0; i < 4; ++i) flow->setAcknowledged(i, true);
    flow->continueStep();
    flow->setTypedUsername("Coach");
    flow->continueStep();
    flush();
    return flow;
  }

  AccountDeletionServices services;
  int profileReads = 0;
  std::vector<std::string> scheduledFor;
  std::vector<std::string> order;
  std::exception_ptr scheduleError;
};

TEST_F(AccountDeletionTest, StepRules) {
  AccountDeletionFlow flow(services);
  flow.setSignedInUser("u1", "Coach");
  EXPECT_FALSE(flow.back());  // leaves the flow
  flow.continueStep();
  EXPECT_EQ(flow.step(), AccountDeletionStep::understand);
  for (int i = 0; i < 3; ++i) flow.setAcknowledged(i, true);
  EXPECT_FALSE(flow.canContinue());
  flow.setAcknowledged(3, true);
  flow.continueStep();
  flow.setTypedUsername("coach");  // the case must match
  EXPECT_FALSE(flow.canContinue());
  flow.setTypedUsername("Coach");
  flow.continueStep();
  EXPECT_EQ(flow.step(), AccountDeletionStep::password);
  EXPECT_FALSE(flow.canContinue());  // empty password
  EXPECT_TRUE(flow.back());
  EXPECT_EQ(flow.step(), AccountDeletionStep::username);
  EXPECT_EQ(profileReads, 0);  // the signed-in user has a name
}

TEST_F(AccountDeletionTest, UserWithoutANameLoadsItOnce) {
  AccountDeletionFlow flow(services);
  flow.setSignedInUser("u1", "");
  flow.continueStep();
  for (int i = 0; i < 4; ++i) flow.setAcknowledged(i, true);
  flow.continueStep();
  flush();
  flow.back();
  flow.continueStep();
  flush();
  EXPECT_EQ(profileReads, 1);
  EXPECT_EQ(flow.accountUsername(), "Coach");
}

TEST_F(AccountDeletionTest, WrongPasswordShowsUnderTheField) {
  auto flow = walkToPassword();
  flow->setPassword("wrong");
  flow->continueStep();
  flush();
  EXPECT_EQ(flow->passwordError(), "The current password is incorrect.");
  EXPECT_FALSE(flow->passwordConfirmed());
  flow->setPassword("right");
  EXPECT_EQ(flow->passwordError(), "");
  flow->continueStep();
  flush();
  EXPECT_TRUE(flow->passwordConfirmed());
}

TEST_F(AccountDeletionTest, DeletionSignsOutThenWipes) {
  auto flow = walkToPassword();
  flow->setPassword("right");
  flow->continueStep();
  flush();
  flow->deleteAccount().ignore();
  flush();
  EXPECT_EQ(scheduledFor, std::vector<std::string>{"Coach"});
  ASSERT_TRUE(accountDeletionReceipt().value());
  EXPECT_EQ(accountDeletionReceipt().value()->deletesAt, ui::DateTime::utc(2030, 1, 1));
  EXPECT_EQ(order, (std::vector<std::string>{"signOut", "wipe:u1"}));
  accountDeletionReceipt().setValue(std::nullopt);
}

TEST_F(AccountDeletionTest, ServerRefusalsReturnToTheirStep) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    AccountDeletionStep step;
    std::string usernameError;
    std::optional<std::string> notice;
  };
  const Case cases[] = {
      {"sign-in required", std::make_exception_ptr(ApiError("AccountDeletionSignInRequired", "x")),
       AccountDeletionStep::password, "", std::nullopt},
      {"name mismatch", std::make_exception_ptr(ApiError("AccountDeletionUsernameMismatch", "x")),
       AccountDeletionStep::username, "The username does not match this account.", std::nullopt},
      {"no date", std::make_exception_ptr(ApiInvalidResponseError("ScheduleDeletion answered without deletesAt")),
       AccountDeletionStep::password, "",
       "The account deletion could not be scheduled. Please try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    order.clear();
    scheduleError = c.error;
    auto flow = walkToPassword();
    flow->setPassword("right");
    flow->deleteAccount().ignore();
    flush();
    EXPECT_EQ(flow->step(), c.step);
    EXPECT_EQ(flow->usernameError(), c.usernameError);
    EXPECT_EQ(flow->notice(), c.notice);
    EXPECT_FALSE(flow->deletionRunning());
    EXPECT_EQ(order, std::vector<std::string>{"register:u1"});
  }
}

TEST(DeviceWipe, RemovesOnlyThisAccountsKeys) {
  MemoryKeyValueStore store;
  for (const char* key : {"hf.coach.memory", "hf.settings.preferences", "hf.training.revealSeen.9",
                          "hf.match-results.u1", "hf.match-results.u2",
                          "hf.calendar-bar.filter:u1:home", "hf.calendar-bar.filter:u2:home"}) {
    store.setString(key, "1").ignore();
  }
  wipeDeviceKeys({&store}, std::string("u1")).ignore();
  testing::fakeLoop().flushMicrotasks();
  auto left = store.keys();
  testing::fakeLoop().flushMicrotasks();
  EXPECT_EQ(left.peek(), (std::vector<std::string>{"hf.calendar-bar.filter:u2:home",
                                                  "hf.match-results.u2", "hf.settings.preferences"}));

  EXPECT_TRUE(isDeviceWipeKey("hf.match-results.u2", std::nullopt));
  EXPECT_TRUE(isDeviceWipeKey("hf.calendar-bar.filter:x", std::nullopt));
  EXPECT_FALSE(isDeviceWipeKey("hf.settings.preferences", std::nullopt));
}

}  // namespace
}  // namespace hf
