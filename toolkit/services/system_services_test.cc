// Clipboard, system sounds, the licence registry and the text-input message shapes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/services/clipboard.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/services/license_registry.h"
#include "toolkit/services/system_channels.h"
#include "toolkit/services/system_sound.h"
#include "toolkit/testing/uncaught_errors.h"

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

TEST(Clipboard, SetAndGetTextThroughTheClipboardChannel) {
  FakePlatformMessenger messenger;
  Json stored;  // what the platform clipboard holds
  messenger.setMockMethodCallHandler(channels::kClipboard, [&](const std::string& method, const Json& args) -> Json {
    if (method == "Clipboard.setData") {
      stored = args["text"];
      return nullptr;
    }
    EXPECT_EQ(args["format"], "text/plain");
    return stored.is_null() ? Json() : Json{{"text", stored}};
  });
  Future<std::optional<ClipboardData>> empty = Clipboard::getData();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(empty.peek(), std::nullopt);

  Future<void> set = Clipboard::setData({.text = "Team #7"});
  fakeLoop().flushMicrotasks();
  set.peek();
  Future<std::optional<ClipboardData>> got = Clipboard::getData();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(got.peek(), ClipboardData{.text = "Team #7"});
  EXPECT_EQ(messenger.calls()[1].argsJson, R"({"text":"Team #7"})");
}

TEST(SystemSound, SoundsAndHapticsCompleteAtOnceWithoutTheChannel) {
  FakePlatformMessenger messenger;
  for (Future<void> f : {SystemSound::play(SystemSoundType::kClick), HapticFeedback::vibrate(),
                         HapticFeedback::lightImpact(), HapticFeedback::selectionClick()}) {
    EXPECT_TRUE(f.isCompleted());
  }
  EXPECT_TRUE(messenger.calls().empty());
}

TEST(LicenseRegistry, CollectsInOrderAndSkipsAFailingCollector) {
  LicenseRegistry::reset();
  LicenseRegistry::addLicense([] {
    return Future<std::vector<LicenseEntry>>::value({{{"Red Hat Display"}, {"SIL Open Font License"}}});
  });
  LicenseRegistry::addLicense([]() -> Future<std::vector<LicenseEntry>> { throw std::runtime_error("gone"); });
  LicenseRegistry::addLicense([]() -> Future<std::vector<LicenseEntry>> {
    co_return std::vector<LicenseEntry>{{{"three"}, {"MIT", "Permission is hereby granted"}}};
  });
  testing::UncaughtErrors uncaught;
  Future<std::vector<LicenseEntry>> all = LicenseRegistry::licenses();
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(all.peek().size(), 2u);
  EXPECT_EQ(all.peek()[0].packages, std::vector<std::string>{"Red Hat Display"});
  EXPECT_EQ(all.peek()[1].paragraphs.size(), 2u);
  EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"gone"});
  LicenseRegistry::reset();
}

TEST(TextInputMessages, EditingStateRoundTripsAndDecodesLeniently) {
  const TextEditingState state{.text = "héllo", .selectionBase = 1, .selectionExtent = 3};
  EXPECT_EQ(state.toJson().dump(),
            R"({"text":"héllo","selectionBase":1,"selectionExtent":3,"composingBase":-1,"composingExtent":-1})");
  EXPECT_EQ(TextEditingState::fromJson(state.toJson()), state);
  EXPECT_EQ(TextEditingState::fromJson(Json{{"text", 5}, {"selectionBase", "2"}}), TextEditingState{});
  EXPECT_EQ(TextEditingState::fromJson(Json::array()), TextEditingState{});

  const TextInputConfiguration login{.obscureText = true, .autocorrect = false,
                                     .autofillHints = {"password"}, .autofillUniqueId = "login"};
  EXPECT_EQ(login.toJson().dump(),
            R"({"inputType":"text","inputAction":"done","obscureText":true,"autocorrect":false,)"
            R"("autofill":{"uniqueId":"login","hints":["password"]}})");
  EXPECT_TRUE(TextInputConfiguration{}.toJson()["autofill"].is_null());
}

}  // namespace
}  // namespace ui
