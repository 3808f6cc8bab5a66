#include "app/hooks/scene_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf {
namespace {

TEST(SceneInput, PendingAndReadyCompareByKindAndValue) {
  using Input = SceneInput<std::string>;
  EXPECT_EQ(Input::pending(), Input());
  EXPECT_EQ(Input::ready(), Input::ready());
  EXPECT_EQ(Input::ready("logo.png"), Input::ready("logo.png"));
  EXPECT_NE(Input::ready("logo.png"), Input::ready());
  EXPECT_NE(Input::ready("logo.png"), Input::pending());
  EXPECT_NE(Input::ready(), Input::pending());
}

TEST(SceneInput, SettledEmptyIsNotTheMarker) {
  const auto empty = SceneInput<std::string>::ready().settledValue();
  ASSERT_TRUE(std::holds_alternative<std::optional<std::string>>(empty));
  EXPECT_EQ(std::get<std::optional<std::string>>(empty), std::nullopt);
  EXPECT_TRUE(std::holds_alternative<NotSettled>(SceneInput<int>::pending().settledValue()));

  EXPECT_TRUE(allSettled(SceneInput<int>::ready(), SceneInput<std::string>::ready("x")));
  EXPECT_FALSE(allSettled(SceneInput<int>::ready(3), SceneInput<std::string>::pending()));
}

}  // namespace
}  // namespace hf
