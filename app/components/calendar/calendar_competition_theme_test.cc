#include "app/components/calendar/calendar_competition_theme.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/trophy_next_match.h"
#include "app/components/match/team_identity.h"

namespace hf {
namespace {

TEST(CompetitionTintColor, FirstColourThatIsSet) {
  struct Case {
    const char* name;
    const char* kind;
    std::optional<std::string> primary;
    std::optional<std::string> accent;
    bool light;
    const char* expected;
  };
  const Case cases[] = {
      {"primary tint first", "League", "#123456", "#654321", false, "#123456"},
      {"empty primary skipped", "League", "", "#654321", false, "#654321"},
      {"world takes the championship colour", "World", std::nullopt, std::nullopt, false, "#17B0A6"},
      {"continental on a light surface", "Continental", std::nullopt, std::nullopt, true, "#4D579B"},
      {"scrimmage dark", "Scrimmage", std::nullopt, std::nullopt, false, "#B5BEC9"},
      {"scrimmage light", "Scrimmage", std::nullopt, std::nullopt, true, "#586474"},
      {"unknown kind", "Foo", std::nullopt, std::nullopt, false, "#FF9508"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(competitionTintColor(c.kind, c.primary, c.accent, c.light), c.expected);
  }
}

TEST(CalendarCompetitionTheme, BrandingElseTheKindsDefaults) {
  const auto branding = [](const char* json) { return CompetitionBranding::fromJson(nlohmann::ordered_json::parse(json)); };
  const CompetitionBranding full = branding(
      R"({"type":"Cup","primaryTint":"#123456","logo":"l.png","nameLogo":"n.png","banner":"b.png","background":"bg.png"})");
  const CompetitionBranding bannerOnly = branding(R"({"banner":" b.png ","accentTint":"#ABCDEF","logo":""})");
  struct Case {
    const char* name;
    std::optional<std::string> type;
    const CompetitionBranding* branding;
    CalendarCompetitionTheme expected;
  };
  const Case cases[] = {
      {"background, tints and logos from the branding", "League", &full,
       {"#123456", "#123456", "bg.png", "l.png", "n.png"}},
      {"banner without background", "League", &bannerOnly, {"#ABCDEF", "#ABCDEF", "b.png", std::nullopt, std::nullopt}},
      {"no branding: the kind's colour and banner", "World", nullptr,
       {"#17B0A6", "#17B0A6", matchBannerImage(std::nullopt, "World"), std::nullopt, std::nullopt}},
      {"friendly ignores the branding", "Pickup", &full,
       {"#B5BEC9", "#B5BEC9", "assets/rn/images/placeholderBanner.png", std::nullopt, std::nullopt}},
      {"no type", std::nullopt, nullptr, {"#FF9508", "#FF9508", std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalendarCompetitionTheme theme = calendarCompetitionTheme(c.type, c.branding);
    EXPECT_EQ(theme.color, c.expected.color);
    EXPECT_EQ(theme.accent, c.expected.accent);
    EXPECT_EQ(theme.artwork, c.expected.artwork);
    EXPECT_EQ(theme.logo, c.expected.logo);
    EXPECT_EQ(theme.nameLogo, c.expected.nameLogo);
  }
}

}  // namespace
}  // namespace hf
