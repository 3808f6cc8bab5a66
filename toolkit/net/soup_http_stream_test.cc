#include "toolkit/net/soup_http_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <string>

#include "toolkit/async/timer.h"
#include "toolkit/net/net_error.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::awaitOnRealLoop;
using testing::LocalPeer;
using testing::PeerReply;

// What a listener saw of a body stream.
struct Collected {
  std::string bytes;
  int chunks = 0;
  std::exception_ptr error;
  bool done = false;
};

class SoupHttpStreamTest : public ::testing::Test {
 protected:
  // Listens to `body` until it closes; `onChunk` runs after each chunk.
  Collected collect(const Stream<std::string>& body, std::function<void()> onChunk = nullptr) {
    Collected seen;
    StreamSubscription subscription = body.listen(
        [&](const std::string& chunk) {
          seen.bytes += chunk;
          ++seen.chunks;
          if (onChunk) onChunk();
        },
        [&](std::exception_ptr error) { seen.error = error; }, [&] { seen.done = true; });
    testing::runLoopUntil(real.loop(), [&] { return seen.done; });
    return seen;
  }

  static NetError::Kind kindOf(const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const NetError& netError) {
      return netError.kind();
    } catch (...) {
    }
    return NetError::Kind::other;
  }

  testing::RealLoop real;
  LocalPeer peer;
};

TEST_F(SoupHttpStreamTest, DeliversTheHeadThenTheBodyInOrder) {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "data: " + std::to_string(i) + "\n\n";
  PeerReply reply = PeerReply::text(body, 201);
  reply.headers.set("Content-Type", "text/event-stream");
  peer.on("/stream", reply);
  HttpRequest request{.method = "POST", .url = peer.url("/stream"), .body = R"({"q":1})"};
  request.headers.set("Accept", "text/event-stream");
  HttpStreamResponse response = awaitOnRealLoop(openSoupHttpStream(request));
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.headers.get("Content-Type"), "text/event-stream");
  const Collected seen = collect(response.body);
  EXPECT_TRUE(seen.done);
  EXPECT_FALSE(seen.error);
  EXPECT_EQ(seen.bytes, body);
  EXPECT_GT(seen.chunks, 1);  // more than one 64 KiB read
  ASSERT_EQ(peer.requestsTo("/stream").size(), 1u);
  EXPECT_EQ(peer.requestsTo("/stream")[0].body, R"({"q":1})");
  EXPECT_EQ(peer.requestsTo("/stream")[0].headers.get("Accept"), "text/event-stream");
}

TEST_F(SoupHttpStreamTest, ACutBodyFailsTheStreamAfterItsBytes) {
  PeerReply cut = PeerReply::text(std::string(1000, 'x'));
  cut.cutAfter = 10;
  peer.on("/cut", cut);
  HttpStreamResponse response = awaitOnRealLoop(openSoupHttpStream({.url = peer.url("/cut")}));
  EXPECT_EQ(response.status, 200);
  const Collected seen = collect(response.body);
  EXPECT_EQ(seen.bytes, std::string(10, 'x'));
  ASSERT_TRUE(seen.error);
  EXPECT_EQ(kindOf(seen.error), NetError::Kind::connectionLost);
}

TEST_F(SoupHttpStreamTest, CancellingWhileReadingEndsTheBodyWithCancelled) {
  peer.on("/long", PeerReply::text(std::string(std::size_t{16} << 20, 'y')));
  CancelToken cancel;
  HttpStreamResponse response =
      awaitOnRealLoop(openSoupHttpStream({.url = peer.url("/long")}, cancel));
  const Collected seen = collect(response.body, [cancel] { cancel.cancel(); });
  ASSERT_TRUE(seen.error);
  EXPECT_EQ(kindOf(seen.error), NetError::Kind::cancelled);
  EXPECT_LT(seen.bytes.size(), std::size_t{16} << 20);
}

TEST_F(SoupHttpStreamTest, FailuresBeforeTheHeadFailTheFuture) {
  testing::RefusedPort refused;
  CancelToken cancelled;
  cancelled.cancel();
  PeerReply slow = PeerReply::text("late");
  slow.delay = 20s;
  peer.on("/slow", slow);
  CancelToken later;
  Timer timer = Timer::run(50ms, [later] { later.cancel(); });
  struct Case {
    const char* name;
    std::string url;
    CancelToken cancel;
    NetError::Kind kind;
  };
  const Case cases[] = {
      {"refused", refused.url("/x"), CancelToken(), NetError::Kind::connectionRefused},
      {"not http", "ftp://127.0.0.1/x", CancelToken(), NetError::Kind::invalidUrl},
      {"already cancelled", peer.url("/x"), cancelled, NetError::Kind::cancelled},
      {"cancelled while waiting for the head", peer.url("/slow"), later, NetError::Kind::cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      awaitOnRealLoop(openSoupHttpStream({.url = c.url}, c.cancel));
      ADD_FAILURE() << "opened";
    } catch (const NetError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
    }
  }
  EXPECT_EQ(peer.requestsTo("/x").size(), 0u);
}

}  // namespace
}  // namespace ui
