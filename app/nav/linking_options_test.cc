#include "app/nav/linking_options.h"

#include <gtest/gtest.h>

#include "app/nav/path_pattern.h"
#include "toolkit/foundation/errors.h"

namespace hf {
namespace {

std::string partsText(const std::string& pattern) {
  std::string out;
  for (const PatternPart& p : parsePathPattern(pattern)) out += p.toString();
  return out;
}

TEST(ParsePathPattern, SplitsSegments) {
  struct Case {
    const char* pattern;
    const char* parts;
  };
  const Case cases[] = {
      {"", ""},
      {"/", ""},
      {"/team//:teamId/", "PatternPart(team)PatternPart(:teamId :teamId)"},
      {":season?", "PatternPart(:season? :season?)"},
      {"international-competitions/:view(overview|national-teams)?",
       "PatternPart(international-competitions)"
       "PatternPart(:view(overview|national-teams)? :view (overview|national-teams)?)"},
      {":id(a(b)c)", "PatternPart(:id(a(b)c) :id (a(b)c))"},
      {"*", "PatternPart(*)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(partsText(c.pattern), c.parts);
  }
}

TEST(ParsePathPattern, RejectsMalformedPatterns) {
  struct Case {
    const char* pattern;
    const char* message;
  };
  const Case cases[] = {
      {"x:y", "Encountered ':' in the middle of a segment in path: x:y"},
      {"abc?", "Encountered '?' without preceding ':' in path: abc?"},
      {"(x)", "Encountered '(' without preceding ':' in path: (x)"},
      {":a(x", "Could not find closing ')' in path: :a(x"},
      {":a/b/:a", "Duplicate param name 'a' found in path: :a/b/:a"},
      {":view(a|b?)", "Encountered ')' without preceding '(' in path: :view(a|b?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      parsePathPattern(c.pattern);
      ADD_FAILURE() << "no error";
    } catch (const ui::FormatException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

PathConfig pathConfig(std::optional<std::string> path, std::vector<NamedPathConfig> screens = {}) {
  PathConfig config;
  config.path = std::move(path);
  config.screens = std::move(screens);
  return config;
}

std::vector<std::string> orderOf(const LinkingOptions& options) {
  std::vector<std::string> out;
  for (const RouteConfig& c : configResourcesFor(options).configs) {
    std::string names;
    for (const std::string& n : c.routeNames) names += (names.empty() ? "" : ">") + n;
    out.push_back(names);
  }
  return out;
}

TEST(ConfigResources, OrdersFromMostSpecific) {
  LinkingOptions options(
      {{"Root", pathConfig(std::nullopt,
                           {{"Team", pathConfig("team/:teamId")},
                            {"Recap", pathConfig("team/:teamId/recap/:seasonId?")},
                            {"Board", pathConfig("forum/:boardId")},
                            {"Thread", pathConfig("forum/thread/:threadId")},
                            {"Any", pathConfig("*")},
                            {"A", pathConfig("a", {{"B", pathConfig("")}})}})}},
      "Root");
  EXPECT_EQ(orderOf(options),
            (std::vector<std::string>{"Root>Thread", "Root>Recap", "Root>Team", "Root>Board",
                                      "Root>A>B", "Root>A", "Root>Any"}));
}

TEST(ConfigResources, RejectsTwoScreensWithOnePattern) {
  LinkingOptions options({{"X", pathConfig(std::nullopt, {{"O", pathConfig("overview")}})},
                          {"Y", pathConfig(std::nullopt, {{"O", pathConfig("overview")}})}},
                         "X");
  for (int attempt = 0; attempt < 2; ++attempt) {  // nothing is cached after a failure
    try {
      configResourcesFor(options);
      ADD_FAILURE() << "no conflict reported";
    } catch (const ui::StateError& e) {
      EXPECT_STREQ(e.what(),
                   "Found conflicting screens with the same pattern. The pattern 'overview' "
                   "resolves to both 'Y > O' and 'X > O'. Patterns must be unique and cannot "
                   "resolve to more than one screen.");
    }
  }
}

}  // namespace
}  // namespace hf
