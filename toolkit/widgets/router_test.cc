#include "toolkit/widgets/router.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "toolkit/testing/uncaught_errors.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

// The configuration the test app navigates by: a location and an optional navigation id.
struct Place {
  std::string location;
  std::optional<std::string> id;
  bool operator==(const Place&) const = default;
};

// Parses synchronously, or waits for the test to answer when `deferred` is set.
class PlaceParser final : public RouteInformationParser<Place> {
 public:
  Future<Place> parseRouteInformation(const RouteInformation& info) override {
    Place place{info.location(), std::nullopt};
    if (const Json* state = info.state(); state && state->is_object() && state->contains("id") &&
                                          (*state)["id"].is_string()) {
      place.id = (*state)["id"].get<std::string>();
    }
    if (info.location() == "/broken") return Future<Place>::error(std::runtime_error("bad location"));
    if (!deferred) return Future<Place>::value(place);
    Completer<Place> completer;
    pending[info.location()] = {completer, place};
    return completer.future();
  }
  std::optional<RouteInformation> restoreRouteInformation(const Place& place) override {
    if (!place.id) return RouteInformation(place.location);
    return RouteInformation(place.location, Json{{"id", *place.id}});
  }
  void answer(const std::string& location) {
    auto [completer, place] = pending.at(location);
    pending.erase(location);
    completer.complete(place);
  }

  bool deferred = false;
  std::map<std::string, std::pair<Completer<Place>, Place>> pending;
};

class PlaceDelegate final : public RouterDelegate<Place> {
 public:
  WidgetRef build(BuildContext& context) override {
    foundRouter = Router<Place>::maybeOf(context);
    foundOtherRouter = Router<int>::maybeOf(context);
    ++builds;
    return make<SizedBox>({.key = valueKey("at " + current.location), .width = 10.0, .height = 10.0});
  }
  Future<void> setInitialRoutePath(Place place) override { return apply("initial", std::move(place)); }
  Future<void> setNewRoutePath(Place place) override { return apply("new", std::move(place)); }
  Future<bool> popRoute() override {
    log.push_back("pop");
    return Future<bool>::value(handlesPop);
  }
  std::optional<Place> currentConfiguration() const override { return current; }

  // An in-app navigation: the router reports it.
  void go(Place place) {
    current = std::move(place);
    notifyListeners();
  }

  std::vector<std::string> log;
  Place current{"/", std::nullopt};
  bool handlesPop = true;
  RouterState<Place>* foundRouter = nullptr;
  RouterState<int>* foundOtherRouter = nullptr;
  int builds = 0;

 private:
  Future<void> apply(const std::string& kind, Place place) {
    log.push_back(kind + " " + place.location + (place.id ? " #" + *place.id : ""));
    current = std::move(place);
    return Future<void>::value();
  }
};

struct RouterFixture {
  explicit RouterFixture(RouteInformation initial)
      : provider(std::make_shared<PlatformRouteInformationProvider>(
            std::move(initial), [this](const RouteInformation& info) { reports.push_back(info); })),
        parser(std::make_shared<PlaceParser>()),
        delegate(std::make_shared<PlaceDelegate>()),
        dispatcher(std::make_shared<RootBackButtonDispatcher>()) {}

  WidgetRef router() const {
    return Router<Place>::withConfig({.routeInformationProvider = provider,
                                      .routeInformationParser = parser,
                                      .routerDelegate = delegate,
                                      .backButtonDispatcher = dispatcher});
  }
  bool answer(RootBackButtonDispatcher& root, WidgetTester& tester) {
    Future<bool> handled = root.didPopRoute();
    tester.pump();
    EXPECT_TRUE(handled.isCompleted());
    return handled.isCompleted() && handled.peek();
  }

  std::vector<RouteInformation> reports;
  std::shared_ptr<PlatformRouteInformationProvider> provider;
  std::shared_ptr<PlaceParser> parser;
  std::shared_ptr<PlaceDelegate> delegate;
  std::shared_ptr<RootBackButtonDispatcher> dispatcher;
};

TEST(RouteInformation, SplitsTheLocationAndComparesTheState) {
  struct Case {
    const char* name;
    std::string location;
    std::string expectedLocation;
    std::string path;
    std::optional<std::string> query;
  };
  const Case cases[] = {
      {"empty becomes root", "", "/", "/", std::nullopt},
      {"path only", "/club/players", "/club/players", "/club/players", std::nullopt},
      {"query", "/league?leagueId=12&x=1", "/league?leagueId=12&x=1", "/league", "leagueId=12&x=1"},
      {"empty query", "/a?", "/a?", "/a", ""},
      {"fragment ends the query", "/a?b=1#top", "/a?b=1#top", "/a", "b=1"},
      {"question mark inside the fragment", "/a#x?y", "/a#x?y", "/a", std::nullopt},
      {"query without a path", "?b=1", "?b=1", "/", "b=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RouteInformation info(c.location);
    EXPECT_EQ(info.location(), c.expectedLocation);
    EXPECT_EQ(info.path(), c.path);
    EXPECT_EQ(info.query(), c.query);
    EXPECT_EQ(info.state(), nullptr);
  }

  EXPECT_EQ(RouteInformation("/a", Json{{"id", "1"}}), RouteInformation("/a", Json{{"id", "1"}}));
  EXPECT_NE(RouteInformation("/a", Json{{"id", "1"}}), RouteInformation("/a", Json{{"id", "2"}}));
  EXPECT_NE(RouteInformation("/a", Json{{"id", "1"}}), RouteInformation("/a"));
  EXPECT_NE(RouteInformation("/a"), RouteInformation("/b"));
  // A null JSON state is still a state.
  EXPECT_NE(RouteInformation("/a", Json()), RouteInformation("/a"));
}

TEST(Router, InitialLocationIsParsedAppliedAndRestoredBackToTheProvider) {
  WidgetTester tester;
  RouterFixture f(RouteInformation("/club?tab=2", Json{{"id", "n1"}}));
  tester.pumpWidget(f.router());
  tester.pump();

  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"initial /club?tab=2 #n1"});
  EXPECT_TRUE(tester.any(find::byValueKey("at /club?tab=2")));
  // The restored information equals what the platform gave: nothing new to report.
  EXPECT_TRUE(f.reports.empty());
  EXPECT_EQ(f.provider->value(), RouteInformation("/club?tab=2", Json{{"id", "n1"}}));
  // The delegate builds below the router and finds it.
  ASSERT_NE(f.delegate->foundRouter, nullptr);
  EXPECT_EQ(f.delegate->foundRouter->routeInformationProvider(), f.provider.get());
  EXPECT_EQ(f.delegate->foundRouter->backButtonDispatcher(), f.dispatcher.get());
  EXPECT_EQ(&f.delegate->foundRouter->routerDelegate(), f.delegate.get());
  EXPECT_EQ(f.delegate->foundOtherRouter, nullptr);
}

TEST(Router, DelegateNotificationsRebuildAndReportOncePerFrame) {
  WidgetTester tester;
  RouterFixture f(RouteInformation("/"));
  tester.pumpWidget(f.router());
  tester.pump();
  ASSERT_TRUE(f.reports.empty());

  // Two in-app moves before the frame: one rebuild, one report of the latest.
  f.delegate->go({"/players", "n2"});
  f.delegate->go({"/players/7", "n3"});
  tester.pump();
  EXPECT_TRUE(tester.any(find::byValueKey("at /players/7")));
  ASSERT_EQ(f.reports.size(), 1u);
  EXPECT_EQ(f.reports[0], RouteInformation("/players/7", Json{{"id", "n3"}}));
  EXPECT_EQ(f.provider->value(), f.reports[0]);

  // A notification that leaves the configuration alone reports nothing again.
  f.delegate->notifyListeners();
  tester.pump();
  EXPECT_EQ(f.reports.size(), 1u);
  // Reports never come back to the delegate as new locations.
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"initial /"});
}

TEST(Router, PlatformLocationsReachSetNewRoutePathAndOnlyTheLatestParseCounts) {
  WidgetTester tester;
  RouterFixture f(RouteInformation("/"));
  tester.pumpWidget(f.router());
  tester.pump();

  f.provider->didPushRouteInformation(RouteInformation("/history/back", Json{{"id", "h1"}}));
  tester.pump();
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"initial /", "new /history/back #h1"}));
  EXPECT_TRUE(tester.any(find::byValueKey("at /history/back")));

  // Two platform locations whose parses end out of order: the older result is dropped.
  f.parser->deferred = true;
  f.provider->didPushRouteInformation(RouteInformation("/a"));
  f.provider->didPushRouteInformation(RouteInformation("/b"));
  f.parser->answer("/b");
  tester.pump();
  f.parser->answer("/a");
  tester.pump();
  EXPECT_EQ(f.delegate->log,
            (std::vector<std::string>{"initial /", "new /history/back #h1", "new /b"}));
  EXPECT_TRUE(tester.any(find::byValueKey("at /b")));

  // A parse that ends after the router left does not reach the delegate.
  f.provider->didPushRouteInformation(RouteInformation("/late"));
  tester.pumpWidget(make<SizedBox>({}));
  f.parser->answer("/late");
  tester.pump();
  EXPECT_EQ(f.delegate->log.back(), "new /b");
}

TEST(Router, FailedParseIsReportedAndLeavesTheDelegateAlone) {
  WidgetTester tester;
  RouterFixture f(RouteInformation("/"));
  tester.pumpWidget(f.router());
  tester.pump();

  testing::UncaughtErrors errors;
  f.provider->didPushRouteInformation(RouteInformation("/broken"));
  tester.pump();
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"bad location"});
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"initial /"});
}

TEST(Router, BackButtonReachesPopRouteUntilTheRouterLeaves) {
  WidgetTester tester;
  RouterFixture f(RouteInformation("/"));
  tester.pumpWidget(f.router());
  tester.pump();

  for (const bool handles : {true, false}) {
    SCOPED_TRACE(handles);
    f.delegate->handlesPop = handles;
    EXPECT_EQ(f.answer(*f.dispatcher, tester), handles);
  }
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"initial /", "pop", "pop"}));

  // Once the router is gone, the platform handles back itself.
  tester.pumpWidget(make<SizedBox>({}));
  EXPECT_FALSE(f.dispatcher->hasCallbacks());
  EXPECT_FALSE(f.answer(*f.dispatcher, tester));
  EXPECT_EQ(f.delegate->log.size(), 3u);
}

TEST(Router, FollowsReplacedComponents) {
  WidgetTester tester;
  RouterFixture f(RouteInformation("/"));
  tester.pumpWidget(f.router());
  tester.pump();

  // A new provider standing elsewhere is followed; the old one is no longer heard.
  auto oldProvider = f.provider;
  auto oldDispatcher = f.dispatcher;
  f.provider = std::make_shared<PlatformRouteInformationProvider>(RouteInformation("/elsewhere"));
  f.dispatcher = std::make_shared<RootBackButtonDispatcher>();
  tester.pumpWidget(f.router());
  tester.pump();
  oldProvider->didPushRouteInformation(RouteInformation("/stale"));
  tester.pump();
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"initial /", "new /elsewhere"}));
  EXPECT_TRUE(tester.any(find::byValueKey("at /elsewhere")));

  // Back requests come through the new dispatcher only.
  EXPECT_FALSE(oldDispatcher->hasCallbacks());
  EXPECT_TRUE(f.answer(*f.dispatcher, tester));
  EXPECT_EQ(f.delegate->log.back(), "pop");
}

TEST(BackButtonDispatcher, ChildrenThatTookPriorityAnswerFirstLatestFirst) {
  RootBackButtonDispatcher root;
  std::vector<std::string> log;
  std::map<std::string, bool> answers = {{"root", true}, {"a", false}, {"b", false}};
  auto answering = [&](const std::string& name) {
    return [&, name] {
      log.push_back(name);
      return Future<bool>::value(answers[name]);
    };
  };
  Subscription rootCallback = root.addCallback(answering("root"));
  auto a = root.createChildBackButtonDispatcher();
  auto b = root.createChildBackButtonDispatcher();
  Subscription aCallback = a->addCallback(answering("a"));
  Subscription bCallback = b->addCallback(answering("b"));

  WidgetTester tester;  // a loop to run the continuations
  auto ask = [&] {
    log.clear();
    Future<bool> handled = root.didPopRoute();
    tester.pump();
    EXPECT_TRUE(handled.isCompleted());
    return handled.isCompleted() && handled.peek();
  };

  // Children that never took priority are not asked.
  EXPECT_TRUE(ask());
  EXPECT_EQ(log, std::vector<std::string>{"root"});

  a->takePriority();
  b->takePriority();
  EXPECT_TRUE(ask());
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "root"}));

  answers["a"] = true;
  EXPECT_TRUE(ask());
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

  // A grandchild taking priority brings its parent to the front too.
  auto aa = a->createChildBackButtonDispatcher();
  Subscription aaCallback = aa->addCallback(answering("aa"));
  answers["aa"] = true;
  aa->takePriority();
  EXPECT_TRUE(ask());
  EXPECT_EQ(log, std::vector<std::string>{"aa"});

  // The root taking priority answers alone; a destroyed child is forgotten.
  b->takePriority();
  b.reset();
  EXPECT_TRUE(ask());
  EXPECT_EQ(log, (std::vector<std::string>{"aa"}));
  root.takePriority();
  EXPECT_TRUE(ask());
  EXPECT_EQ(log, std::vector<std::string>{"root"});

  // Without callbacks the default answers.
  rootCallback.reset();
  EXPECT_FALSE(ask());
}

TEST(ApplicationSwitcherDescription, GoesToTheInstalledHandlerAndCarriesItsFailure) {
  WidgetTester tester;
  std::vector<std::string> labels;
  bool refuse = false;
  auto previous = setApplicationSwitcherDescriptionHandler(
      [&](const ApplicationSwitcherDescription& d) -> Future<void> {
        labels.push_back(d.label);
        if (refuse) return Future<void>::error(std::runtime_error("window manager refused"));
        return Future<void>::value();
      });
  Future<void> ok = setApplicationSwitcherDescription({.label = "Hoopforge - Squad"});
  refuse = true;
  Future<void> refused = setApplicationSwitcherDescription({.label = "Hoopforge"});
  EXPECT_EQ(labels, (std::vector<std::string>{"Hoopforge - Squad", "Hoopforge"}));
  EXPECT_TRUE(ok.isCompleted() && !ok.hasError());
  ASSERT_TRUE(refused.hasError());
  refused.ignore();

  setApplicationSwitcherDescriptionHandler(previous);
  Future<void> none = setApplicationSwitcherDescription({.label = "x"});
  EXPECT_TRUE(none.isCompleted() && !none.hasError());
  EXPECT_EQ(labels.size(), 2u);
}

}  // namespace
}  // namespace ui
