#include "app/utils/sidebar_order.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using Sections = std::vector<std::string>;

TEST(SidebarOrder, NormalisesTheSectionList) {
  struct Case {
    const char* name;
    ui::Json stored;
    Sections expected;
  };
  const Case cases[] = {
      {"chat reads as community", ui::Json{"home", "chat", "calendar"},
       {"pinned", "home", "community", "calendar", "manage-club", "competitions",
        "national-basketball"}},
      {"a listed pinned keeps its place", ui::Json{"home", "pinned"},
       {"home", "pinned", "calendar", "manage-club", "competitions", "national-basketball",
        "community"}},
      {"object form, repeats and unknowns dropped",
       ui::Json{{"sections", {"community", "chat", "nope", 3}}},
       {"pinned", "community", "home", "calendar", "manage-club", "competitions",
        "national-basketball"}},
      {"not a list gives the defaults", ui::Json("x"), defaultSidebarSections()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sidebarSectionOrder(c.stored), c.expected);
  }
}

TEST(SidebarOrder, KeepsValidDistinctItemKeysUpToTheLimit) {
  const std::string longKey = "page:" + std::string(80, 'a');  // 85 characters
  ui::Json stored = {{"items",
                      {{"home", {"page:roster", "pin:Player@abc-1", "page:has space", longKey,
                                 "page:" + std::string(79, 'b')}},
                       {"community", {"page:roster", "pin:Forum"}},
                       {"unknown", {"page:x"}},
                       {"calendar", ui::Json::array()}}}};
  SidebarItems items = sidebarItems(stored);
  EXPECT_EQ(items["home"],
            (Sections{"page:roster", "pin:Player@abc-1", "page:" + std::string(79, 'b')}));
  EXPECT_EQ(items["community"], Sections{"pin:Forum"});
  ASSERT_EQ(items.count("calendar"), 1u);  // a listed section gets an entry even when empty
  EXPECT_TRUE(items["calendar"].empty());
  EXPECT_EQ(items.count("unknown"), 0u);

  ui::Json many = ui::Json::array();
  for (int i = 0; i < 101; ++i) many.push_back("page:p" + std::to_string(i));
  SidebarItems capped = sidebarItems(ui::Json{{"items", {{"home", many}}}});
  ASSERT_EQ(capped["home"].size(), 100u);
  EXPECT_EQ(capped["home"].back(), "page:p99");
}

TEST(SidebarOrder, EncodesThePlainListWithoutItemsAndRoundTrips) {
  EXPECT_EQ(encodeSidebarOrder({"home"}, {}),
            ui::Json(Sections{"pinned", "home", "calendar", "manage-club", "competitions",
                              "national-basketball", "community"}));
  const SidebarItems items = {{"community", {"pin:Forum"}}, {"home", {"page:roster"}}};
  ui::Json encoded = encodeSidebarOrder({"home", "pinned"}, items);
  EXPECT_EQ(encoded["items"].begin().key(), "home");  // default section order
  EXPECT_EQ(sidebarItems(encoded), items);
  EXPECT_EQ(sidebarSectionOrder(encoded)[0], "home");
}

}  // namespace
}  // namespace hf
