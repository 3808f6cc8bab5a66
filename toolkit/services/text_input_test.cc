// The text input connection over "hf/textinput" and the input-method composition rules.
#include "toolkit/services/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/services/fake_platform_messenger.h"

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

class RecordingClient final : public TextInputClient {
 public:
  TextEditingState currentTextEditingState() const override { return state; }
  void updateEditingState(const TextEditingState& s) override { updates.push_back(s); }
  void performAction(const std::string& action) override { actions.push_back(action); }
  void connectionClosed() override { ++closed; }

  TextEditingState state;
  std::vector<TextEditingState> updates;
  std::vector<std::string> actions;
  int closed = 0;
};

std::vector<std::string> methods(const FakePlatformMessenger& messenger) {
  std::vector<std::string> out;
  for (const auto& call : messenger.calls()) out.push_back(call.method);
  return out;
}

TEST(TextInputConnection, SendsItsStateOutAndClosesOnce) {
  FakePlatformMessenger messenger;
  messenger.setMockMethodCallHandler(channels::kTextInput, [](const std::string&, const Json&) { return Json(); });
  RecordingClient client;
  TextInputConfiguration config;
  config.inputAction = "search";
  auto connection = TextInput::attach(client, config);
  EXPECT_TRUE(connection->attached());
  connection->setEditingState({.text = "ab", .selectionBase = 2, .selectionExtent = 2});
  connection->show();
  connection->setCaretRect({.x = 10, .y = 20, .width = 1, .height = 16});
  connection->close();
  connection->setEditingState({.text = "lost"});  // after close: dropped
  connection.reset();                             // no second clearClient
  fakeLoop().flushMicrotasks();

  EXPECT_EQ(methods(messenger), (std::vector<std::string>{"TextInput.setClient", "TextInput.setEditingState",
                                                          "TextInput.show", "TextInput.setCaretRect",
                                                          "TextInput.clearClient"}));
  const Json setClient = Json::parse(messenger.calls()[0].argsJson);
  EXPECT_EQ(setClient[1]["inputAction"], "search");
  EXPECT_EQ(messenger.calls()[1].argsJson,
            R"({"text":"ab","selectionBase":2,"selectionExtent":2,"composingBase":-1,"composingExtent":-1})");
  EXPECT_EQ(messenger.calls()[3].argsJson, R"({"x":10,"y":20,"width":1,"height":16})");
  EXPECT_EQ(TextInput::currentClient(), nullptr);
}

TEST(TextInputConnection, RoutesPlatformCallsToTheCurrentClientOnly) {
  FakePlatformMessenger messenger;
  RecordingClient first;
  RecordingClient second;
  auto old = TextInput::attach(first, {});
  const int oldId = old->clientId();
  auto current = TextInput::attach(second, {});
  EXPECT_FALSE(old->attached());  // replaced by the newer field
  EXPECT_EQ(TextInput::currentClient(), &second);

  const Json state = TextEditingState{.text = "x", .selectionBase = 1, .selectionExtent = 1}.toJson();
  messenger.sendFromPlatform(channels::kTextInput, "TextInputClient.updateEditingState", Json::array({oldId, state}))
      .ignore();
  messenger.sendFromPlatform(channels::kTextInput, "TextInputClient.updateEditingState",
                             Json::array({current->clientId(), state}))
      .ignore();
  messenger.sendFromPlatform(channels::kTextInput, "TextInputClient.performAction",
                             Json::array({current->clientId(), "done"}))
      .ignore();
  messenger.sendFromPlatform(channels::kTextInput, "TextInputClient.onConnectionClosed",
                             Json::array({current->clientId()}))
      .ignore();
  fakeLoop().flushMicrotasks();

  EXPECT_TRUE(first.updates.empty());
  ASSERT_EQ(second.updates.size(), 1u);
  EXPECT_EQ(second.updates[0].text, "x");
  EXPECT_EQ(second.actions, std::vector<std::string>{"done"});
  EXPECT_EQ(second.closed, 1);
  EXPECT_FALSE(current->attached());
}

TEST(TextInputConnection, WorksWithoutAPlatform) {
  RecordingClient client;
  auto connection = TextInput::attach(client, {});
  connection->show();
  connection->setEditingState({.text = "a"});
  EXPECT_EQ(TextInput::currentClient(), &client);
  TextInput::handlePlatformCall("TextInputClient.performAction", Json::array({connection->clientId(), "next"}));
  EXPECT_EQ(client.actions, std::vector<std::string>{"next"});
}

TEST(TextInputComposition, FollowsAnInputMethodSequence) {
  // "ab|" then composing "ni" -> "你", with the caret inside the composition on the way.
  struct Step {
    const char* name;
    enum { compose, commit, end } kind;
    const char* text;
    int cursor;
    TextEditingState expected;
  };
  const Step steps[] = {
      {"first key", Step::compose, "n", 1, {"abn", 3, 3, 2, 3}},
      {"second key", Step::compose, "ni", 1, {"abni", 3, 3, 2, 4}},
      {"commit", Step::commit, "你", 0, {"ab你", 3, 3, -1, -1}},
      {"end after commit", Step::end, "", 0, {"ab你", 3, 3, -1, -1}},
      {"start again", Step::compose, "😀", 2, {"ab你😀", 5, 5, 3, 5}},
      {"abandon", Step::end, "", 0, {"ab你", 3, 3, -1, -1}},
  };
  TextEditingState state{.text = "ab", .selectionBase = 2, .selectionExtent = 2};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    switch (s.kind) {
      case Step::compose: state = updateComposingText(state, s.text, s.cursor); break;
      case Step::commit: state = commitComposingText(state, s.text); break;
      case Step::end: state = endComposing(state); break;
    }
    EXPECT_EQ(state, s.expected);
  }
}

TEST(TextInputComposition, ReplacesTheSelectionAndTreatsNoSelectionAsTheEnd) {
  EXPECT_EQ(commitComposingText({.text = "hello", .selectionBase = 4, .selectionExtent = 1}, "EY"),
            (TextEditingState{"hEYo", 3, 3, -1, -1}));
  EXPECT_EQ(commitComposingText({.text = "ab"}, "c"), (TextEditingState{"abc", 3, 3, -1, -1}));
  EXPECT_EQ(updateComposingText({.text = "ab", .selectionBase = 0, .selectionExtent = 0}, "xy", 9),
            (TextEditingState{"xyab", 2, 2, 0, 2}));
}

}  // namespace
}  // namespace ui
