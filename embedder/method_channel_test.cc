#include "embedder/method_channel.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace hf::embedder {
namespace {

// Runs the GLib default context until nothing is pending (replies are posted there).
void drainLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(MethodChannel, AnswersSuccessErrorAndNotImplementedOnTheWire) {
  auto messenger = std::make_shared<BinaryMessenger>();
  MethodChannel channel(messenger, "hoopforge/test");
  channel.setMethodCallHandler([](MethodCall call) {
    if (call.method() == "echo") {
      call.success(call.args());
    } else if (call.method() == "fail") {
      call.error("Broken", "It broke", Json{{"why", 1}});
    } else if (call.method() == "drop") {
      // destroyed unanswered
    } else {
      call.notImplemented();
    }
  });
  struct Case {
    const char* name;
    std::string message;
    std::optional<std::string> reply;
  };
  const std::vector<Case> cases = {
      {"echo", R"({"method":"echo","args":{"b":1,"a":"ü"}})", R"({"ok":{"b":1,"a":"ü"}})"},
      {"missing args are null", R"({"method":"echo"})", R"({"ok":null})"},
      {"error", R"({"method":"fail","args":null})",
       R"({"error":{"code":"Broken","message":"It broke","details":{"why":1}}})"},
      {"unknown method", R"({"method":"nope"})", std::nullopt},
      {"dropped call", R"({"method":"drop"})",
       R"({"error":{"code":"Unanswered","message":"The platform dropped the call to drop","details":null}})"},
      {"not json", "{oops",
       R"({"error":{"code":"BadMessage","message":"A method call is a JSON object with a text \"method\"","details":null}})"},
      {"method not text", R"({"method":3})",
       R"({"error":{"code":"BadMessage","message":"A method call is a JSON object with a text \"method\"","details":null}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool delivered = false;
    std::optional<std::string> reply;
    messenger->dispatchFromApp("hoopforge/test", c.message, [&](std::optional<std::string> r) {
      reply = std::move(r);
      delivered = true;
    });
    EXPECT_FALSE(delivered) << "replies never arrive inside the send";
    drainLoop();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST(MethodChannel, UnknownChannelAndRemovedHandlerAnswerNotImplemented) {
  auto messenger = std::make_shared<BinaryMessenger>();
  bool delivered = false;
  std::optional<std::string> reply = "unset";
  messenger->dispatchFromApp("hoopforge/none", R"({"method":"x"})",
                             [&](std::optional<std::string> r) {
                               reply = std::move(r);
                               delivered = true;
                             });
  drainLoop();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(reply, std::nullopt);

  {
    MethodChannel channel(messenger, "hoopforge/short");
    channel.setMethodCallHandler([](MethodCall call) { call.successNull(); });
    EXPECT_TRUE(messenger->hasHandler("hoopforge/short"));
  }
  EXPECT_FALSE(messenger->hasHandler("hoopforge/short"));
}

TEST(MethodChannel, AnswersLaterFromAnAsynchronousOperation) {
  auto messenger = std::make_shared<BinaryMessenger>();
  MethodChannel channel(messenger, "hoopforge/async");
  std::optional<MethodCall> held;
  channel.setMethodCallHandler([&](MethodCall call) { held.emplace(std::move(call)); });
  bool delivered = false;
  std::optional<std::string> reply;
  messenger->dispatchFromApp("hoopforge/async", R"({"method":"wait"})",
                             [&](std::optional<std::string> r) {
                               reply = std::move(r);
                               delivered = true;
                             });
  drainLoop();
  EXPECT_FALSE(delivered);
  ASSERT_TRUE(held);
  held->success(42);
  held.reset();  // already answered: no second reply
  drainLoop();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(reply, std::optional<std::string>(R"({"ok":42})"));
}

TEST(MethodChannel, InvokesTheAppAndDecodesItsReplies) {
  auto messenger = std::make_shared<BinaryMessenger>();
  MethodChannel channel(messenger, "hoopforge/events");
  std::vector<std::string> seen;
  std::string answer;
  messenger->attachApp([&](const std::string& name, const std::string& message,
                           BinaryMessenger::ReplyHandler onReply) {
    seen.push_back(name + " " + message);
    onReply(answer.empty() ? std::nullopt : std::optional<std::string>(answer));
  });

  struct Case {
    const char* name;
    std::string answer;
    MethodResult::Kind kind;
    std::string code;
    Json value;
  };
  const Case cases[] = {
      {"ok", R"({"ok":[1,2]})", MethodResult::Kind::kSuccess, "", Json{1, 2}},
      {"error", R"({"error":{"code":"E","message":"m","details":7}})", MethodResult::Kind::kError,
       "E", Json(7)},
      {"not implemented", "", MethodResult::Kind::kNotImplemented, "", Json()},
      {"garbage", "[1]", MethodResult::Kind::kError, "BadReply", Json()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = c.answer;
    std::optional<MethodResult> result;
    channel.invokeMethod("onEvent", Json{{"eventName", "focus"}},
                         [&](const MethodResult& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, c.kind);
    EXPECT_EQ(result->errorCode, c.code);
    if (result->value) {
      EXPECT_EQ(*result->value, c.value);
    }
  }
  EXPECT_EQ(seen.front(), R"(hoopforge/events {"method":"onEvent","args":{"eventName":"focus"}})");

  messenger->detachApp();
  std::optional<MethodResult> afterDetach;
  channel.invokeMethod("onEvent", nullptr, [&](const MethodResult& r) { afterDetach = r; });
  drainLoop();
  ASSERT_TRUE(afterDetach);
  EXPECT_EQ(afterDetach->kind, MethodResult::Kind::kNotImplemented);
}

}  // namespace
}  // namespace hf::embedder
