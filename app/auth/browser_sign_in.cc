#include "app/auth/browser_sign_in.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <utility>

#include "app/utils/url_parts.h"
#include "toolkit/net/loopback_http_server.h"
#include "toolkit/services/platform_channel.h"

namespace hf {

namespace {

constexpr const char kLauncherChannel[] = "hoopforge/url_launcher";
constexpr const char kWindowChannel[] = "hoopforge/window_to_front";

constexpr const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Access Granted</title></head>"
    "<body><p>Access Granted. You can close this window and return to Hoopforge.</p>"
    "<script>window.close()</script></body></html>";

// Keeps the listener long enough to deliver the page, then lets it go.
void closeSoon(std::shared_ptr<ui::LoopbackHttpServer> server) {
  ui::delayed(std::chrono::seconds(2)).onComplete([server](const ui::Future<void>&) {});
}

}  // namespace

ui::Future<std::optional<std::string>> openSocialAuthBrowser(std::string pageUrl,
                                                             std::string returnTo,
                                                             BrowserSignInOptions options) {
  const auto expected = parseAbsoluteUrl(returnTo);
  if (!expected || expected->scheme != "http" ||
      (expected->host != "localhost" && expected->host != "127.0.0.1") || expected->port <= 0) {
    throw std::invalid_argument("the browser return address must be http to a loopback port");
  }
  const std::string expectedPath = expected->path.empty() ? "/" : expected->path;
  const auto wantedQuery = expected->queryParameters();
  const auto stateIt = wantedQuery.find("state");
  const std::optional<std::string> state =
      stateIt == wantedQuery.end() ? std::nullopt : std::optional<std::string>(stateIt->second);
  const std::string origin = expected->origin();

  auto server = std::make_shared<ui::LoopbackHttpServer>(static_cast<std::uint16_t>(expected->port));
  ui::Completer<std::optional<std::string>> returned;
  server->addRoute("/", ui::LoopbackHttpServer::SyncHandler(
      [returned, expectedPath, state, origin](ui::HttpServerRequest request) {
        const auto stateParam = request.query.find("state");
        const bool stateMatches =
            !state || (stateParam != request.query.end() && stateParam->second == *state);
        if (returned.isCompleted() || request.method != "GET" || request.path != expectedPath ||
            !stateMatches) {
          return ui::HttpServerResponse::text(404, "Not found");
        }
        std::vector<std::pair<std::string, std::string>> query(request.query.begin(),
                                                               request.query.end());
        std::string address = origin + request.path;
        if (!query.empty()) address += "?" + encodeQuery(query);
        returned.complete(std::optional<std::string>(std::move(address)));
        auto response = ui::HttpServerResponse::text(200, kPage, "text/html; charset=utf-8");
        response.headers.set("Cache-Control", "no-store");
        response.headers.set("Content-Security-Policy",
                             "default-src 'none'; script-src 'unsafe-inline'");
        return response;
      }));

  ui::Subscription onCancel = options.cancel.onCancel([returned] {
    if (!returned.isCompleted()) returned.complete(std::nullopt);
  });

  ui::MethodChannel launcher(kLauncherChannel, options.messenger);
  try {
    ui::Json args = ui::Json::object();
    args["url"] = std::move(pageUrl);
    co_await launcher.invokeMethod("launch", std::move(args));
  } catch (const ui::PlatformException& error) {
    if (error.code() != "CANCELED") throw;
    co_return std::nullopt;
  }

  std::optional<std::string> result = co_await ui::timeout<std::optional<std::string>>(
      returned.future(), options.wait,
      [] { return ui::Future<std::optional<std::string>>::value(std::nullopt); });
  server->removeRoute("/");
  closeSoon(std::move(server));
  if (result) {
    ui::MethodChannel window(kWindowChannel, options.messenger);
    window.invokeMethod("activate").ignore();
  }
  co_return result;
}

}  // namespace hf
