#include "toolkit/gestures/arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

struct Member final : GestureArenaMember {
  explicit Member(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  void acceptGesture(int) override { log->push_back(name + " won"); }
  void rejectGesture(int) override { log->push_back(name + " lost"); }
  std::string name;
  std::vector<std::string>* log;
};

TEST(GestureArena, DecidesByCloseSweepEagerAcceptAndHold) {
  struct Case {
    const char* name;
    std::function<void(GestureArenaManager&, Member&, Member&)> run;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a lone member wins at the close",
       [](GestureArenaManager& arena, Member& a, Member&) {
         arena.add(1, a);
         arena.close(1);
       },
       {"a won"}},
      {"the sweep gives an undecided arena to the first member",
       [](GestureArenaManager& arena, Member& a, Member& b) {
         arena.add(1, a);
         arena.add(1, b);
         arena.close(1);
         arena.sweep(1);
       },
       {"a won", "b lost"}},
      {"an accept while open wins at the close",
       [](GestureArenaManager& arena, Member& a, Member& b) {
         arena.add(1, a);
         GestureArenaEntry entry = arena.add(1, b);
         entry.resolve(GestureDisposition::accepted);
         arena.close(1);
       },
       {"a lost", "b won"}},
      {"the last member standing wins",
       [](GestureArenaManager& arena, Member& a, Member& b) {
         GestureArenaEntry entry = arena.add(1, a);
         arena.add(1, b);
         arena.close(1);
         entry.resolve(GestureDisposition::rejected);
       },
       {"a lost", "b won"}},
      {"a held arena sweeps on release",
       [](GestureArenaManager& arena, Member& a, Member& b) {
         arena.add(1, a);
         arena.add(1, b);
         arena.close(1);
         arena.hold(1);
         arena.sweep(1);
         a.log->push_back("released");
         arena.release(1);
       },
       {"released", "a won", "b lost"}},
      {"resolving after the decision does nothing",
       [](GestureArenaManager& arena, Member& a, Member& b) {
         GestureArenaEntry entry = arena.add(1, a);
         arena.add(1, b);
         arena.close(1);
         arena.sweep(1);
         entry.resolve(GestureDisposition::rejected);
       },
       {"a won", "b lost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    GestureArenaManager arena;
    Member a("a", &log), b("b", &log);
    c.run(arena, a, b);
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(arena.hasArena(1));
  }
}

}  // namespace
}  // namespace ui
