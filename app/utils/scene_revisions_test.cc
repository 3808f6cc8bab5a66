#include "app/utils/scene_revisions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hf {
namespace {

TEST(SceneRevisionBus, UnsubscribeRemovesOnlyItsOwnListener) {
  SceneRevisionBus bus;
  std::vector<std::string> calls;
  auto stopA = bus.subscribe([&] { calls.push_back("a"); });
  auto stopB = bus.subscribe([&] { calls.push_back("b"); });
  EXPECT_EQ(bus.revisionOf(), 0);
  bus.bump();
  stopA();
  stopA();  // harmless
  bus.bump();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(bus.revisionOf(), 2);
  EXPECT_EQ(bus.revisionOf("team-1"), 0);
  stopB();
  EXPECT_EQ(bus.listenerCount(), 0u);
}

TEST(SceneRevisionBus, ListenersMayUnsubscribeOrThrowDuringABump) {
  SceneRevisionBus bus;
  int later = 0;
  SceneRevisionBus::Unsubscribe stopSelf;
  stopSelf = bus.subscribe([&] {
    stopSelf();
    throw std::runtime_error("scene broke");
  });
  auto stopLater = bus.subscribe([&] { ++later; });
  bus.bump();
  bus.bump();
  EXPECT_EQ(later, 2);
  EXPECT_EQ(bus.listenerCount(), 1u);
  stopLater();
}

}  // namespace
}  // namespace hf
