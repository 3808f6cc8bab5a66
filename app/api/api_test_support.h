// Test support for the API tests: an HttpTransport whose answers the test gives by hand, on
// the fake loop. Not part of the library.
#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/api/client.h"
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
  options.baseAddress = "http://127.0.0.1:4010";
  options.accessGatewayDomain = "gateway.example";
  options.accessHeaders = std::move(accessHeaders);
  options.http = std::move(http);
  return ApiClient::create(std::move(options));
}

}  // namespace hf::testing
