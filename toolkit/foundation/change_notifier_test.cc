#include "toolkit/foundation/change_notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/foundation/log.h"

namespace ui {
namespace {

TEST(ChangeNotifier, NotifiesInOrderUntilTheSubscriptionEnds) {
  ChangeNotifier notifier;
  std::vector<int> calls;
  Subscription first = notifier.addListener([&] { calls.push_back(1); });
  Subscription second = notifier.addListener([&] { calls.push_back(2); });
  EXPECT_TRUE(notifier.hasListeners());
  notifier.notifyListeners();
  first.reset();
  notifier.notifyListeners();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  second.reset();
  EXPECT_FALSE(notifier.hasListeners());
}

TEST(ChangeNotifier, ChangesDuringNotificationApplyFromTheNextListener) {
  ChangeNotifier notifier;
  std::vector<std::string> calls;
  Subscription second;
  std::optional<Subscription> added;
  Subscription first = notifier.addListener([&] {
    calls.push_back("first");
    second.reset();  // removed before its turn: not called this round
    if (!added) added.emplace(notifier.addListener([&] { calls.push_back("added"); }));
  });
  second = notifier.addListener([&] { calls.push_back("second"); });
  Subscription self;
  self = notifier.addListener([&] {
    calls.push_back("self");
    self.reset();  // removing the running listener is safe
  });
  notifier.notifyListeners();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
  calls.clear();
  notifier.notifyListeners();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(ChangeNotifier, NestedNotificationAndDestructionByAListener) {
  auto notifier = std::make_unique<ChangeNotifier>();
  int depth = 0, calls = 0;
  Subscription reenter = notifier->addListener([&] {
    ++calls;
    if (depth++ == 0) notifier->notifyListeners();
  });
  notifier->notifyListeners();
  EXPECT_EQ(calls, 2);

  bool laterCalled = false;
  Subscription destroyer = notifier->addListener([&] { notifier.reset(); });
  Subscription later = notifier->addListener([&] { laterCalled = true; });
  depth = 1;
  notifier->notifyListeners();  // the second listener destroys the notifier
  EXPECT_EQ(notifier, nullptr);
  EXPECT_FALSE(laterCalled);
  // Subscriptions that outlive their notifier do nothing when they end.
  reenter.reset();
  later.reset();
}

TEST(ChangeNotifier, ListenerExceptionsAreReportedAndOthersStillRun) {
  std::vector<std::string> reported;
  auto previous = setListenerErrorHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reported.push_back(e.what());
    }
  });
  ChangeNotifier notifier;
  bool secondRan = false;
  Subscription a = notifier.addListener([] { throw std::runtime_error("boom"); });
  Subscription b = notifier.addListener([&] { secondRan = true; });
  notifier.notifyListeners();
  setListenerErrorHandler(std::move(previous));
  EXPECT_TRUE(secondRan);
  EXPECT_EQ(reported, std::vector<std::string>{"boom"});

  // The default handler logs.
  std::vector<std::string> lines;
  auto sink = setDebugPrintSink([&](std::string_view line) { lines.emplace_back(line); });
  notifier.notifyListeners();
  setDebugPrintSink(std::move(sink));
  EXPECT_EQ(lines, std::vector<std::string>{"[listener] exception thrown by a listener: boom"});
}

TEST(ChangeNotifier, DisposeStopsNotification) {
  ChangeNotifier notifier;
  int calls = 0;
  Subscription s = notifier.addListener([&] { ++calls; });
  notifier.dispose();
  notifier.notifyListeners();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(notifier.disposed());
  EXPECT_FALSE(notifier.hasListeners());
}

#ifndef NDEBUG
TEST(ChangeNotifierDeathTest, AddingAListenerAfterDisposeDies) {
  ChangeNotifier notifier;
  notifier.dispose();
  EXPECT_DEATH({ Subscription s = notifier.addListener([] {}); }, "disposed");
}
#endif

TEST(ValueNotifier, NotifiesOnlyWhenTheValueChanges) {
  ValueNotifier<std::string> name("a");
  int calls = 0;
  Subscription s = name.addListener([&] { ++calls; });
  name.setValue("a");
  EXPECT_EQ(calls, 0);
  name.setValue("b");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(name.value(), "b");
}

TEST(Listenable, MergeNotifiesForEachSource) {
  ChangeNotifier a;
  ValueNotifier<int> b(0);
  auto merged = Listenable::merge({&a, nullptr, &b});
  int calls = 0;
  Subscription s = merged->addListener([&] { ++calls; });
  a.notifyListeners();
  b.setValue(1);
  EXPECT_EQ(calls, 2);
  s.reset();
  EXPECT_FALSE(a.hasListeners());
  EXPECT_FALSE(b.hasListeners());
}

}  // namespace
}  // namespace ui
