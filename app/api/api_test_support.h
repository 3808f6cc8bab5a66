// Test support for the API tests: an HttpTransport whose answers the test gives by hand, on
// the fake loop. Not part of the library.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/api/client.h"
#include "app/api/read_post.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/net_error.h"

namespace hf::testing {

class FakeHttpTransport final : public ui::HttpTransport {
 public:
  struct Pending {
    ui::HttpRequest request;
    ui::Completer<ui::HttpResponse> answer;
    bool cancelled = false;
  };

  ui::Future<ui::HttpResponse> send(ui::HttpRequest request, ui::CancelToken cancel) override {
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    requests.push_back(pending);
    std::weak_ptr<Pending> weak = pending;
    subscriptions_.push_back(cancel.onCancel([weak] {
      auto p = weak.lock();
      if (!p || p->answer.isCompleted()) return;
      p->cancelled = true;
      p->answer.completeError(ui::NetError(ui::NetError::Kind::cancelled, "cancelled"));
    }));
    return pending->answer.future();
  }

  // Answers the oldest unanswered request.
  void answer(int status, std::string body, std::string url = "") {
    for (auto& p : requests) {
      if (p->answer.isCompleted()) continue;
      ui::HttpResponse response;
      response.status = status;
      response.body = std::move(body);
      response.url = url.empty() ? p->request.url : url;
      p->answer.complete(std::move(response));
      return;
    }
    ADD_FAILURE() << "no request to answer";
  }
  void fail(ui::NetError::Kind kind) {
    for (auto& p : requests) {
      if (p->answer.isCompleted()) continue;
      p->answer.completeError(ui::NetError(kind, "failed"));
      return;
    }
    ADD_FAILURE() << "no request to fail";
  }
  std::size_t openCount() const {
    std::size_t n = 0;
    for (const auto& p : requests) n += p->answer.isCompleted() ? 0 : 1;
    return n;
  }
  nlohmann::ordered_json lastBody() const {
    return nlohmann::ordered_json::parse(requests.back()->request.body);
  }

  std::vector<std::shared_ptr<Pending>> requests;

 private:
  std::vector<ui::Subscription> subscriptions_;
};

inline ui::FakeEventLoop& fakeLoop() {
  return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current());
}

inline std::shared_ptr<ApiClient> makeTestClient(std::shared_ptr<FakeHttpTransport> http,
                                                 AccessHeaders accessHeaders = {}) {
  ApiClientOptions options;
  options.baseAddress = "http://127.0.0.1:4010";  // EndpointTest::kBase
  options.accessGatewayDomain = "gateway.example";
  options.accessHeaders = std::move(accessHeaders);
  options.http = std::move(http);
  return ApiClient::create(std::move(options));
}

// A test with its own API client over a FakeHttpTransport, installed for the test's length:
// requests are read back by index (`path`, `body`) and answered in order (`answer`).
class EndpointTest : public ::testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  void SetUp() override { previous_ = installApiClient(makeTestClient(http_)); }
  void TearDown() override { installApiClient(std::move(previous_)); }

  // Answers the oldest open request with {"response": response}, running the microtasks on
  // both sides so the caller's future has settled when this returns.
  void answer(const Json& response, int status = 200) {
    fakeLoop().flushMicrotasks();
    http_->answer(status, Json{{"response", response}}.dump());
    fakeLoop().flushMicrotasks();
  }
  // The i-th request's address without the test client's base address.
  std::string path(std::size_t i) const {
    return http_->requests.at(i)->request.url.substr(std::string(kBase).size());
  }
  // The i-th request's body, parsed; null for an empty body.
  Json body(std::size_t i) const {
    const std::string& raw = http_->requests.at(i)->request.body;
    return raw.empty() ? Json() : Json::parse(raw);
  }

  // The paths among `paths` whose held read (parameterless key) is no longer held.
  std::vector<std::string> droppedOf(const std::vector<std::string>& paths) const {
    std::vector<std::string> dropped;
    for (const std::string& p : paths) {
      if (apiClient().reads().heldValue(p, std::nullopt) == nullptr) dropped.push_back(p);
    }
    return dropped;
  }

  static constexpr const char* kBase = "http://127.0.0.1:4010";
  std::shared_ptr<FakeHttpTransport> http_ = std::make_shared<FakeHttpTransport>();
  std::shared_ptr<ApiClient> previous_;
};

}  // namespace hf::testing
