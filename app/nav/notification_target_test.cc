#include "app/nav/notification_target.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/nav/hf_navigation.h"
#include "app/nav/routes.h"
#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

class NotificationTargetTest : public ::testing::Test {
 protected:
  NotificationTargetTest()
      : stack_("main-1", {HfRoute("Home")}, HfRouteTable::shared().routeNames(),
               {.getId = mainRouteIdKey}),
        navigation_(stack_.top()) {
    services().competitionOfEdition = [this](std::string edition) {
      editionReads_.push_back(edition);
      if (edition == "bad") return ui::Future<std::string>::error(std::runtime_error("down"));
      return ui::Future<std::string>::value("comp-" + edition);
    };
    services().teamCardCountryId = [this](std::string team) {
      cardReads_.push_back(team);
      return ui::Future<std::optional<std::string>>::value(
          team == "nt1" ? std::optional<std::string>("FR") : std::nullopt);
    };
    services().logReadFailure = [this](const std::string& label, std::exception_ptr) {
      failures_.push_back(label);
    };
    services().showErrorModal = [this](const std::string& key) { modals_.push_back(key); };
  }
  ~NotificationTargetTest() override { services() = NotificationTargetServices(); }

  static NotificationTargetServices& services() { return NotificationTargetServices::instance(); }

  void open(std::string screen, ui::Json params) {
    ui::Future<void> done = openNotificationTarget(
        navigation_, {std::move(screen), params.is_null() ? nullptr : navParams(params)});
    static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
    ASSERT_TRUE(done.isCompleted());
    done.peek();
  }

  std::string top() const { return stack_.top()->screenKey() + " " + stack_.top()->params().dump(); }

  NavigationStackController stack_;
  HfNavigation navigation_;
  std::vector<std::string> editionReads_;
  std::vector<std::string> cardReads_;
  std::vector<std::string> failures_;
  std::vector<std::string> modals_;
};

TEST_F(NotificationTargetTest, CompetitionEditionIsResolvedFirst) {
  open("CompetitionEdition", {{"editionId", "e1"}});
  EXPECT_EQ(top(), R"(CompetitionEdition {"editionId":"e1","competitionId":"comp-e1"})");
  open("CompetitionEdition", {{"editionId", "e2"}, {"competitionId", "c"}});
  EXPECT_EQ(editionReads_.size(), 1u);  // already named: no read
  open("CompetitionEdition", {{"editionId", 5}});
  EXPECT_EQ(top(), R"(CompetitionEdition {"editionId":5})");
  EXPECT_EQ(editionReads_.size(), 1u);
}

TEST_F(NotificationTargetTest, FailedEditionReadShowsTheModal) {
  open("CompetitionEdition", {{"editionId", "bad"}});
  EXPECT_EQ(top(), "Home {}");
  EXPECT_EQ(failures_, (std::vector<std::string>{"notification/competitionEdition"}));
  EXPECT_EQ(modals_, (std::vector<std::string>{"other.theCompetitionCouldNotBeLoaded"}));
}

TEST_F(NotificationTargetTest, ElectionsOpenTheCountryOrTheTeam) {
  open("NationalTeamElection", {{"nationalTeamId", "nt1"}, {"electionId", "el"}});
  EXPECT_EQ(top(),
            R"(Country {"countryId":"FR","screen":"CountryNationalTeams","params":{"nationalTeamId":"nt1","electionId":"el"}})");
  open("NationalTeamElection", nullptr);
  EXPECT_EQ(cardReads_.back(), "");
  EXPECT_EQ(top(), R"(Team {"teamId":""})");
}

TEST_F(NotificationTargetTest, CommunityScreensOpenTheHub) {
  open("ForumThread", {{"threadId", "t"}});
  EXPECT_EQ(top(), R"(Community {"screen":"ForumThread","params":{"threadId":"t"}})");
  open("Match", {{"matchId", "m"}});
  EXPECT_EQ(top(), R"(Match {"matchId":"m"})");
}

}  // namespace
}  // namespace hf
