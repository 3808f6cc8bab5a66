// The loopback return listener of the browser sign-in, driven by real HTTP requests.
#include "app/auth/browser_sign_in.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "toolkit/net/loopback_http_server.h"
#include "toolkit/net/soup_http_transport.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

std::uint16_t freePort() {
  ui::LoopbackHttpServer probe(0);
  return probe.port();
}

class BrowserSignInTest : public ::testing::Test {
 protected:
  BrowserSignInTest() {
    messenger.setMockMethodCallHandler("hoopforge/url_launcher",
                                       [this](const std::string&, const ui::Json& args) {
                                         launched.push_back(args.at("url").get<std::string>());
                                         return ui::Json(true);
                                       });
    messenger.setMockMethodCallHandler("hoopforge/window_to_front",
                                       [this](const std::string& method, const ui::Json&) {
                                         activations.push_back(method);
                                         return ui::Json(nullptr);
                                       });
  }

  int get(const std::string& url, std::string* body = nullptr) {
    ui::HttpRequest request;
    request.url = url;
    auto response = ui::testing::awaitOnRealLoop(http.send(std::move(request)));
    if (body) *body = response.body;
    return response.status;
  }

  ui::testing::RealLoop loop;
  ui::FakePlatformMessenger messenger;
  ui::SoupHttpTransport http;
  std::vector<std::string> launched;
  std::vector<std::string> activations;
  std::uint16_t port = freePort();
  std::string base = "http://127.0.0.1:" + std::to_string(port);
};

TEST_F(BrowserSignInTest, AcceptsOnlyTheExpectedReturn) {
  auto result = openSocialAuthBrowser("https://idp.example.com/auth",
                                      "http://localhost:" + std::to_string(port) + "/?state=abc");
  result.ignore();
  ASSERT_TRUE(ui::testing::runLoopUntil(loop.loop(), [&] { return !launched.empty(); }));
  EXPECT_EQ(launched, std::vector<std::string>{"https://idp.example.com/auth"});

  EXPECT_EQ(get(base + "/other?state=abc&code=1"), 404);  // wrong path
  EXPECT_EQ(get(base + "/?state=abd&code=1"), 404);       // wrong state
  EXPECT_EQ(get(base + "/?code=1"), 404);                 // no state
  EXPECT_FALSE(result.isCompleted());

  std::string page;
  EXPECT_EQ(get(base + "/?state=abc&code=c%2B1", &page), 200);
  EXPECT_NE(page.find("<title>Access Granted</title>"), std::string::npos);
  const auto address = ui::testing::awaitOnRealLoop(result);
  ASSERT_TRUE(address);
  EXPECT_EQ(*address, "http://localhost:" + std::to_string(port) + "/?code=c%2B1&state=abc");
  EXPECT_EQ(get(base + "/?state=abc&code=again"), 404);  // one answer only
  ui::testing::runLoopUntil(loop.loop(), [&] { return !activations.empty(); });
  EXPECT_EQ(activations, std::vector<std::string>{"activate"});
}

TEST_F(BrowserSignInTest, EndsAsACancellation) {
  BrowserSignInOptions options;
  options.wait = std::chrono::milliseconds(100);
  auto timedOut = openSocialAuthBrowser("https://idp.example.com/",
                                        "http://localhost:" + std::to_string(port) + "/?state=a",
                                        options);
  EXPECT_EQ(ui::testing::awaitOnRealLoop(timedOut), std::nullopt);

  BrowserSignInOptions cancellable;
  auto cancelled = openSocialAuthBrowser(
      "https://idp.example.com/", "http://localhost:" + std::to_string(freePort()) + "/?state=a",
      cancellable);
  cancellable.cancel.cancel();
  EXPECT_EQ(ui::testing::awaitOnRealLoop(cancelled), std::nullopt);
  EXPECT_TRUE(activations.empty());
}

TEST_F(BrowserSignInTest, RefusesReturnAddressesOffThisMachine) {
  for (const char* bad : {"https://localhost:4000/", "http://example.com:4000/", "http://localhost/"}) {
    SCOPED_TRACE(bad);
    auto result = openSocialAuthBrowser("https://idp.example.com/", bad);
    EXPECT_THROW(ui::testing::awaitOnRealLoop(result), std::invalid_argument);
  }
  EXPECT_TRUE(launched.empty());
}

}  // namespace
}  // namespace hf
