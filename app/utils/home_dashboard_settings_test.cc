#include "app/utils/home_dashboard_settings.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

using Ids = std::vector<std::string>;

TEST(HomeDashboardSettings, DecodePlacesMissingEntriesByTheirNeighbours) {
  HomeDashboardSettings s = HomeDashboardSettings::decode(R"({"order":["week","headlines"]})");
  EXPECT_EQ(s.order, (Ids{"week", "shortcuts", "headlines", "mobile-headlines", "latest-result",
                          "match", "bids", "calendar", "training", "economy", "project", "city",
                          "season", "draft", "newspaper"}));
  EXPECT_EQ(s.hidden, std::set<std::string>{"mobile-headlines"});

  HomeDashboardSettings listed = HomeDashboardSettings::decode(
      R"({"order":["mobile-headlines","match","headlines"],"hidden":["city","nope"],
          "shortcutExtras":["tactics","x","tactics","roster"]})");
  EXPECT_EQ(listed.order[0], "mobile-headlines");
  EXPECT_EQ(listed.order[1], "latest-result");
  EXPECT_EQ(listed.hidden, std::set<std::string>{"city"});
  EXPECT_EQ(listed.shortcutExtras, (Ids{"tactics", "roster"}));
}

TEST(HomeDashboardSettings, UnusableTextsGiveTheDefaults) {
  struct Case {
    const char* name;
    const char* text;
    bool mobile;
    HomeDashboardSettings expected;
  };
  const Case cases[] = {
      {"empty desktop", "", false, HomeDashboardSettings::defaults(false)},
      {"empty mobile", "", true, HomeDashboardSettings::defaults(true)},
      {"malformed", "{", false, HomeDashboardSettings::defaults(false)},
      {"order of the wrong type", R"({"order":"x"})", true, HomeDashboardSettings::defaults(true)},
      {"hidden holding a number", R"({"hidden":[1]})", false,
       HomeDashboardSettings::defaults(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HomeDashboardSettings::decode(c.text, c.mobile), c.expected);
  }
  EXPECT_EQ(HomeDashboardSettings::defaults(true).hidden.size(), 7u);
  HomeDashboardSettings flags =
      HomeDashboardSettings::decode(R"({"showClubHeader":"no","backdrop":1})");
  EXPECT_TRUE(flags.showClubHeader);
  EXPECT_FALSE(flags.backdrop);
}

TEST(HomeDashboardSettings, EncodeRoundTrips) {
  HomeDashboardSettings s = HomeDashboardSettings::defaults(false).copyWith(
      std::nullopt, std::set<std::string>{"city", "mobile-headlines"}, Ids{"roster"}, true, false);
  EXPECT_EQ(HomeDashboardSettings::decode(s.encode()), s);
}

TEST(HomeDashboardSettings, EditorMovesAmongMovableEntriesOnly) {
  HomeDashboardSettings draft;
  draft.order = {"a", "fixed", "b", "c"};
  const std::set<std::string> movable = {"a", "b", "c"};
  EXPECT_EQ(moveDashboardEntry(draft, movable, "a", -1).order, draft.order);
  EXPECT_EQ(moveDashboardEntry(draft, movable, "a", 1).order, (Ids{"fixed", "b", "a", "c"}));
  EXPECT_EQ(moveDashboardEntry(draft, movable, "c", -1).order, (Ids{"a", "fixed", "c", "b"}));
  EXPECT_EQ(moveDashboardEntry(draft, movable, "c", 1).order, draft.order);

  HomeDashboardSettings extras = setDashboardShortcutExtra(
      setDashboardShortcutExtra(draft, "roster", true), "roster", true);
  EXPECT_EQ(extras.shortcutExtras, (Ids{"roster", "roster"}));
  EXPECT_TRUE(setDashboardShortcutExtra(extras, "roster", false).shortcutExtras.empty());
  EXPECT_EQ(setDashboardEntryVisible(draft, "b", false).hidden, std::set<std::string>{"b"});
}

}  // namespace
}  // namespace hf
