// Test support for the update package: an HttpTransport answered by hand on the fake loop, a
// signing key made per test, an error sink that records, and a way to let workers finish.
// Not part of the library.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "beacon_updates/signature.h"
#include "beacon_updates/util.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/net/http_transport.h"
#include "toolkit/net/net_error.h"

namespace beacon::testing {

inline ui::FakeEventLoop& fakeLoop() {
  return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current());
}

// Runs microtasks and worker hand-offs until nothing is left.
inline void settle() {
  ui::FakeEventLoop& loop = fakeLoop();
  for (int i = 0; i < 50; ++i) {
    loop.flushMicrotasks();
    if (loop.pendingWorkerTasks() == 0) break;
    loop.flushWorkers();
  }
  loop.flushMicrotasks();
}

class FakeTransport final : public ui::HttpTransport {
 public:
  struct Pending {
    ui::HttpRequest request;
    ui::Completer<ui::HttpResponse> answer;
  };

  ui::Future<ui::HttpResponse> send(ui::HttpRequest request, ui::CancelToken cancel) override {
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    requests.push_back(pending);
    std::weak_ptr<Pending> weak = pending;
    cancels_.push_back(cancel.onCancel([weak] {
      auto p = weak.lock();
      if (p && !p->answer.isCompleted()) {
        p->answer.completeError(ui::NetError(ui::NetError::Kind::cancelled, "cancelled"));
      }
    }));
    return pending->answer.future();
  }

  std::shared_ptr<Pending> oldestOpen() const {
    for (const auto& p : requests) {
      if (!p->answer.isCompleted()) return p;
    }
    return nullptr;
  }
  // Answers the oldest open request.
  void answer(int status, std::string body = "{}", ui::HttpHeaders headers = {}) {
    auto p = oldestOpen();
    if (!p) {
      ADD_FAILURE() << "no request to answer";
      return;
    }
    ui::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    response.url = p->request.url;
    p->answer.complete(std::move(response));
  }
  void fail() {
    auto p = oldestOpen();
    if (!p) {
      ADD_FAILURE() << "no request to fail";
      return;
    }
    p->answer.completeError(ui::NetError(ui::NetError::Kind::connectionRefused, "refused"));
  }
  std::size_t openCount() const {
    std::size_t n = 0;
    for (const auto& p : requests) n += p->answer.isCompleted() ? 0 : 1;
    return n;
  }
  std::vector<std::shared_ptr<Pending>> requestsTo(const std::string& url) const {
    std::vector<std::shared_ptr<Pending>> out;
    for (const auto& p : requests) {
      if (p->request.url == url) out.push_back(p);
    }
    return out;
  }

  std::vector<std::shared_ptr<Pending>> requests;

 private:
  std::vector<ui::Subscription> cancels_;
};

inline std::string toBase64(const unsigned char* bytes, std::size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// An Ed25519 key pair made for one test; nothing is committed.
class TestSigner {
 public:
  TestSigner() {
    if (sodium_init() < 0) ADD_FAILURE() << "libsodium did not start";
    crypto_sign_keypair(publicKey_, secretKey_);
  }
  ~TestSigner() { sodium_memzero(secretKey_, sizeof secretKey_); }

  std::string publicKeyBase64() const { return toBase64(publicKey_, sizeof publicKey_); }

  // `document` with a "signature" envelope over its canonical text.
  ui::Json sign(ui::Json document, const std::string& keyId = "test-key") const {
    document.erase("signature");
    const std::string message = canonicalJson(document);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secretKey_);
    document["signature"] = {{"alg", "ed25519"}, {"keyId", keyId}, {"sig", toBase64(sig, sizeof sig)}};
    return document;
  }
  std::string signedText(const ui::Json& document, const std::string& keyId = "test-key") const {
    return ui::jsonEncode(sign(document, keyId));
  }

 private:
  unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
};

// Records what reaches the error sink.
struct ErrorLog {
  std::vector<std::string> messages;
  BeaconErrorSink sink() {
    return [this](std::exception_ptr error, const std::string&) {
      messages.push_back(ui::describeException(error));
    };
  }
  bool contains(const std::string& text) const {
    for (const auto& m : messages) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace beacon::testing
