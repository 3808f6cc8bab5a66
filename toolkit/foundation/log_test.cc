#include "toolkit/foundation/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

TEST(Log, TaggedLinesGoToTheInstalledSink) {
  std::vector<std::string> lines;
  auto previous = setDebugPrintSink([&](std::string_view line) { lines.emplace_back(line); });
  logTagged("net", "connected");
  debugPrint("plain");
  auto mine = setDebugPrintSink(std::move(previous));
  EXPECT_TRUE(mine);
  EXPECT_EQ(lines, (std::vector<std::string>{"[net] connected", "plain"}));
}

}  // namespace
}  // namespace ui
