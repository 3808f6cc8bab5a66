#include "toolkit/services/platform_channel.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/services/fake_platform_messenger.h"

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

TEST(JsonMethodCodec, OneTableDrivesBothDirections) {
  struct Case {
    const char* name;
    std::string method;
    Json args;
    const char* wire;
  };
  const Case cases[] = {
      {"no args", "TextInput.show", Json(), R"({"method":"TextInput.show","args":null})"},
      {"object", "Clipboard.setData", Json{{"text", "héllo \"x\""}},
       R"({"method":"Clipboard.setData","args":{"text":"héllo \"x\""}})"},
      {"list", "TextInput.setClient", Json::array({1, Json{{"obscureText", true}}}),
       R"({"method":"TextInput.setClient","args":[1,{"obscureText":true}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonMethodCodec::encodeMethodCall(c.method, c.args), c.wire);
    auto [method, args] = JsonMethodCodec::decodeMethodCall(c.wire);
    EXPECT_EQ(method, c.method);
    EXPECT_EQ(args, c.args);
  }
  EXPECT_EQ(JsonMethodCodec::decodeMethodCall(R"({"method":"m"})").second, Json());
  EXPECT_THROW(JsonMethodCodec::decodeMethodCall(R"({"args":1})"), FormatException);
  EXPECT_THROW(JsonMethodCodec::decodeMethodCall("nope"), FormatException);
}

TEST(JsonMethodCodec, EnvelopesCarryResultsAndErrors) {
  EXPECT_EQ(JsonMethodCodec::encodeSuccessEnvelope(Json{{"a", 1}}), R"({"ok":{"a":1}})");
  EXPECT_EQ(JsonMethodCodec::decodeEnvelope(R"({"ok":[1,2]})"), Json::array({1, 2}));
  EXPECT_EQ(JsonMethodCodec::decodeEnvelope(R"({"ok":null})"), Json());
  const std::string error =
      JsonMethodCodec::encodeErrorEnvelope("denied", "No access", Json{{"reason", "locked"}});
  EXPECT_EQ(error, R"({"error":{"code":"denied","message":"No access","details":{"reason":"locked"}}})");
  try {
    JsonMethodCodec::decodeEnvelope(error);
    ADD_FAILURE() << "no exception";
  } catch (const PlatformException& e) {
    EXPECT_EQ(e.code(), "denied");
    EXPECT_EQ(e.message(), "No access");
    EXPECT_EQ(e.details()["reason"], "locked");
    EXPECT_STREQ(e.what(), "PlatformException(denied, No access)");
  }
  for (const char* bad : {R"({"ok":1,"error":{}})", R"({"error":{"message":"x"}})", "[1]", "{"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(JsonMethodCodec::decodeEnvelope(bad), FormatException);
  }
}

TEST(MethodChannel, InvokeMethodResolvesRepliesErrorsAndMissingPlugins) {
  FakePlatformMessenger messenger;
  messenger.setMockMethodCallHandler("hf/test", [](const std::string& method, const Json& args) -> Json {
    if (method == "echo") return args;
    if (method == "fail") throw PlatformException("bad", "went wrong");
    throw MissingPluginException(method, "hf/test");
  });
  MethodChannel channel("hf/test");
  Future<Json> echo = channel.invokeMethod("echo", Json{{"n", 3}});
  Future<Json> fail = channel.invokeMethod("fail");
  Future<Json> unknown = channel.invokeMethod("unknown");
  Future<Json> noPlugin = MethodChannel("hf/nobody").invokeMethod("x");
  for (auto* f : {&fail, &unknown, &noPlugin}) f->ignore();
  EXPECT_FALSE(echo.isCompleted()) << "replies are asynchronous";
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(echo.peek(), (Json{{"n", 3}}));
  EXPECT_THROW(fail.peek(), PlatformException);
  EXPECT_THROW(unknown.peek(), MissingPluginException);
  try {
    noPlugin.peek();
  } catch (const MissingPluginException& e) {
    EXPECT_STREQ(e.what(), "No implementation found for method x on channel hf/nobody");
  }
  ASSERT_EQ(messenger.calls().size(), 4u);
  EXPECT_EQ(messenger.calls()[0].argsJson, R"({"n":3})");
  EXPECT_EQ(messenger.calls()[3].channel, "hf/nobody");
}

TEST(MethodChannel, CallHandlerAnswersThePlatform) {
  FakePlatformMessenger messenger;
  MethodChannel channel("hf/textinput");
  channel.setMethodCallHandler([](std::string method, Json args) -> Future<Json> {
    if (method == "TextInputClient.performAction") co_return Json{{"handled", args[1]}};
    if (method == "denied") throw PlatformException("no", std::nullopt, Json{{"why", 1}});
    if (method == "broken") throw std::logic_error("bug");
    throw MissingPluginException(method, "hf/textinput");
  });
  auto reply = [&](const char* method, Json args) {
    auto f = messenger.sendFromPlatform("hf/textinput", method, args);
    fakeLoop().flushMicrotasks();
    return f.peek();
  };
  EXPECT_EQ(reply("TextInputClient.performAction", Json::array({1, "done"})), R"({"ok":{"handled":"done"}})");
  EXPECT_EQ(reply("denied", Json()), R"({"error":{"code":"no","message":null,"details":{"why":1}}})");
  EXPECT_EQ(reply("broken", Json()), R"({"error":{"code":"error","message":"bug","details":null}})");
  EXPECT_EQ(reply("other", Json()), std::nullopt);
  channel.setMethodCallHandler(nullptr);
  EXPECT_EQ(reply("TextInputClient.performAction", Json()), std::nullopt);
}

}  // namespace
}  // namespace ui
