#include "app/api/event_stream.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/client.h"
#include "app/api/errors.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

std::vector<std::pair<std::string, std::string>> summary(const std::vector<StreamEvent>& events) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const StreamEvent& event : events) out.emplace_back(event.event, event.data->dump());
  return out;
}

TEST(ParseStreamEvents, CutsBlocksIntoEvents) {
  using Events = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    const char* text;
    Events events;
    std::string rest;
  };
  const Case cases[] = {
      {"named event", "event: delta\ndata: {\"text\":\"Hi\"}\n\n", {{"delta", R"({"text":"Hi"})"}}, ""},
      {"no name is message", "data:1\n\n", {{"message", "1"}}, ""},
      {"CR LF lines", "event:done\r\ndata: {}\r\n\r\n", {{"done", "{}"}}, ""},
      {"lone CR is no line end", "data: 1\rdata: 2\n\n", {}, ""},
      {"data lines join with LF", "data: {\"a\":\ndata:   [1,\ndata: 2]}\n\n", {{"message", R"({"a":[1,2]})"}}, ""},
      {"comments, id and retry ignored", ": keep-alive\nid: 7\nretry: 10\n\n: ping\n\ndata: 3\n\n",
       {{"message", "3"}}, ""},
      {"not JSON is dropped, the next survives", "data: {oops\n\ndata: 4\n\n", {{"message", "4"}}, ""},
      {"prefixes are case-sensitive", "Data: 5\nEVENT: x\n\n", {}, ""},
      {"prefix must start the line", " data: 6\n\n", {}, ""},
      {"unterminated tail is the rest", "data: 7\n\ndata: 8\n", {{"message", "7"}}, "data: 8\n"},
      {"CR LF pairs are folded in the rest", "data: 9\r\n", {}, "data: 9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedStreamEvents parsed = parseStreamEvents(c.text);
    EXPECT_EQ(summary(parsed.events), c.events);
    EXPECT_EQ(parsed.rest, c.rest);
  }
}

TEST(Utf8ChunkDecoder, KeepsSplitSequencesWholeAndReplacesBadBytes) {
  Utf8ChunkDecoder decoder;
  EXPECT_EQ(decoder.decode("caf\xC3"), "caf");
  EXPECT_EQ(decoder.decode("\xA9 \xE2"), "\xC3\xA9 ");
  EXPECT_EQ(decoder.decode("\x82"), "");
  EXPECT_EQ(decoder.decode("\xAC!"), "\xE2\x82\xAC!");
  EXPECT_EQ(decoder.decode("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(decoder.decode("\xF0\x9F"), "");
  EXPECT_EQ(decoder.flush(), "\xEF\xBF\xBD");
  EXPECT_EQ(decoder.flush(), "");
}

// postEventStream against a scripted opener on the fake loop.
class PostEventStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApiClientOptions options;
    options.baseAddress = "https://api.hoopforge.test";
    previousClient_ = installApiClient(ApiClient::create(std::move(options)));
    previousSession_ = setSessionSource([] { return SessionSnapshot{.token = "tok-9"}; });
    previousOpener_ = setEventStreamOpener([this](std::string url, HeaderList headers,
                                                  std::string body, bool withCredentials,
                                                  TransportCancel) {
      seenUrl_ = url;
      seenHeaders_ = headers;
      seenBody_ = body;
      seenWithCredentials_ = withCredentials;
      if (openFailure_) return ui::Future<EventStreamResponse>::error(openFailure_);
      return ui::Future<EventStreamResponse>::value(
          EventStreamResponse{.status = status_, .body = body_.stream()});
    });
  }
  void TearDown() override {
    setEventStreamOpener(std::move(previousOpener_));
    setSessionSource(std::move(previousSession_));
    installApiClient(std::move(previousClient_));
  }

  ui::Future<void> start(EventStreamOptions options = {}) {
    auto future = postEventStream(
        "/manual/AskStream", Json{{"question", "Why?"}},
        [this](const StreamEvent& event) {
          events_.push_back(event);
          if (throwOnEvent_) throw ApiError("Stop", "Stop");
        },
        cancel_, options);
    future.ignore();  // failures are inspected with peek()
    loop().flushMicrotasks();
    return future;
  }
  // Feeds the chunks one microtask turn apart.
  void feed(std::initializer_list<std::string> chunks) {
    for (const std::string& chunk : chunks) {
      body_.add(chunk);
      loop().flushMicrotasks();
    }
  }
  // The error `future` failed with, as E (null when it did not fail, or with another kind).
  template <class E>
  const E* failureOf(ui::Future<void>& future) {
    loop().flushMicrotasks();
    EXPECT_TRUE(future.isCompleted());
    if (!future.isCompleted()) return nullptr;
    lastError_ = nullptr;
    try {
      future.peek();
    } catch (...) {
      lastError_ = std::current_exception();
    }
    return errorAs<E>(lastError_);
  }
  static ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

  ui::StreamController<std::string> body_;
  int status_ = 200;
  std::exception_ptr openFailure_;
  bool throwOnEvent_ = false;
  TransportCancel cancel_;
  std::vector<StreamEvent> events_;
  std::string seenUrl_;
  HeaderList seenHeaders_;
  std::string seenBody_;
  bool seenWithCredentials_ = true;
  std::exception_ptr lastError_;

 private:
  std::shared_ptr<ApiClient> previousClient_;
  SessionSource previousSession_;
  EventStreamOpener previousOpener_;
};

std::optional<std::string> header(const HeaderList& headers, const std::string& name) {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

TEST_F(PostEventStreamTest, DeliversEventsSplitAnywhereAndTheUnterminatedLastOne) {
  auto future = start();
  EXPECT_EQ(seenUrl_, "https://api.hoopforge.test/manual/AskStream");
  EXPECT_EQ(seenBody_, R"({"question":"Why?"})");
  EXPECT_FALSE(seenWithCredentials_);
  EXPECT_EQ(header(seenHeaders_, "Accept"), "text/event-stream");
  EXPECT_EQ(header(seenHeaders_, "Content-Type"), "application/json");
  EXPECT_EQ(header(seenHeaders_, "Authorization"), "Bearer tok-9");
  // Cuts inside a prefix, inside CR LF, inside the blank line and inside "é".
  feed({": hello\r\nev", "ent: delta\r", "\ndata: {\"text\":\"caf\xC3", "\xA9\"}\r\n\r", "\n",
        "event: done\ndata: {\"answer\":\"ok\"}"});
  EXPECT_EQ(events_.size(), 1u);
  body_.close();
  loop().flushMicrotasks();
  ASSERT_TRUE(future.isCompleted());
  future.peek();
  EXPECT_EQ(summary(events_), (std::vector<std::pair<std::string, std::string>>{
                                  {"delta", R"({"text":"café"})"}, {"done", R"({"answer":"ok"})"}}));
}

TEST_F(PostEventStreamTest, AnEventThatNeverEndsIsCutAtTheLimit) {
  auto future = start({.maxPendingBytes = 64});
  feed({"data: 1\n\n", "data: \"" + std::string(40, 'x'), std::string(40, 'x')});
  const auto* error = failureOf<ApiInvalidResponseError>(future);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "The event stream sent more than 64 bytes without ending an event");
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_FALSE(body_.hasListener());  // the connection is let go
}

TEST_F(PostEventStreamTest, CancelEndsTheReadAtOnce) {
  auto future = start();
  feed({"data: 1\n\n"});
  cancel_.cancel();
  EXPECT_TRUE(failureOf<ApiAbortError>(future));
  EXPECT_FALSE(body_.hasListener());
}

TEST_F(PostEventStreamTest, FailuresOfTheStreamAndOfTheHandler) {
  {
    SCOPED_TRACE("broken stream");
    auto future = start();
    body_.addError(std::make_exception_ptr(std::runtime_error("reset")));
    EXPECT_TRUE(failureOf<ApiNetworkError>(future));
  }
  {
    SCOPED_TRACE("handler error passes unchanged");
    body_ = ui::StreamController<std::string>();
    throwOnEvent_ = true;
    auto future = start();
    feed({"data: 1\n\ndata: 2\n\n"});
    const auto* error = failureOf<ApiError>(future);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "Stop");
    EXPECT_EQ(events_.size(), 1u);
  }
  {
    SCOPED_TRACE("opening fails");
    openFailure_ = std::make_exception_ptr(std::runtime_error("no route"));
    auto future = start();
    EXPECT_TRUE(failureOf<ApiNetworkError>(future));
  }
}

TEST_F(PostEventStreamTest, RefusedAnswersBecomeApiOrHttpErrors) {
  status_ = 429;
  auto coded = start();
  feed({R"({"error":{"code":"ManualAssistant)", R"(DailyLimit"}})"});
  body_.close();
  const auto* apiError = failureOf<ApiError>(coded);
  ASSERT_TRUE(apiError);
  EXPECT_EQ(apiError->code, "ManualAssistantDailyLimit");
  EXPECT_EQ(apiError->description, "ManualAssistantDailyLimit");
  EXPECT_EQ(apiError->status, 429);

  for (const std::string& text : {std::string("<html>bad gateway</html>"),
                                 std::string(R"({"error":{"code":7}})"),
                                 std::string("{\"error\":{\"code\":\"\xFF\"}}")}) {
    SCOPED_TRACE(text);
    body_ = ui::StreamController<std::string>();
    status_ = 502;
    auto future = start();
    feed({text});
    body_.close();
    const auto* httpError = failureOf<ApiHttpError>(future);
    ASSERT_TRUE(httpError);
    EXPECT_EQ(httpError->status, 502);
    EXPECT_EQ(httpError->message(), "HTTP 502");
  }
  EXPECT_TRUE(events_.empty());
}

// The desktop opener against a real peer.
class EventStreamPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApiClientOptions options;
    options.baseAddress = peer_.origin();
    previousClient_ = installApiClient(ApiClient::create(std::move(options)));
  }
  void TearDown() override { installApiClient(std::move(previousClient_)); }

  std::exception_ptr run(std::vector<StreamEvent>& events) {
    auto future = postEventStream("/manual/AskStream", Json{{"question", "Why?"}},
                                  [&events](const StreamEvent& event) { events.push_back(event); });
    try {
      ui::testing::awaitOnRealLoop(future, 5s);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  ui::testing::RealLoop loop_;
  ui::testing::LocalPeer peer_;
  std::shared_ptr<ApiClient> previousClient_;
};

TEST_F(EventStreamPeerTest, ReadsCommentsPartialLinesAndTheFinalAnswer) {
  const std::string body =
      ": stream opened\n\n"
      "event: delta\ndata: {\"text\":\"Bal\"}\n\n"
      "event: delta\r\ndata: {\"text\":\"ance\"}\r\n\r\n"
      "event: done\ndata: {\"answer\":\n"
      "data: \"Balance\"}";  // the last event is not followed by a blank line
  ui::testing::PeerReply reply = ui::testing::PeerReply::text(body);
  reply.headers.set("Content-Type", "text/event-stream");
  peer_.on("/manual/AskStream", reply);
  std::vector<StreamEvent> events;
  EXPECT_FALSE(run(events));
  EXPECT_EQ(summary(events), (std::vector<std::pair<std::string, std::string>>{
                                 {"delta", R"({"text":"Bal"})"},
                                 {"delta", R"({"text":"ance"})"},
                                 {"done", R"({"answer":"Balance"})"}}));
  ASSERT_EQ(peer_.requestsTo("/manual/AskStream").size(), 1u);
  const auto seen = peer_.requestsTo("/manual/AskStream")[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.headers.get("Accept"), "text/event-stream");
  EXPECT_EQ(seen.body, R"({"question":"Why?"})");
}

TEST_F(EventStreamPeerTest, ACutConnectionIsANetworkErrorAfterTheEventsSoFar) {
  const std::string body = "event: delta\ndata: {\"text\":\"Hal\"}\n\nevent: delta\ndata: {\"te";
  ui::testing::PeerReply reply = ui::testing::PeerReply::text(body + std::string(500, ' '));
  reply.cutAfter = body.size();
  peer_.on("/manual/AskStream", reply);
  std::vector<StreamEvent> events;
  const std::exception_ptr failure = run(events);
  EXPECT_TRUE(errorAs<ApiNetworkError>(failure));
  EXPECT_EQ(summary(events),
            (std::vector<std::pair<std::string, std::string>>{{"delta", R"({"text":"Hal"})"}}));
}

TEST_F(EventStreamPeerTest, ARefusalWithAnErrorCodeKeepsItsStatus) {
  peer_.on("/manual/AskStream",
           ui::testing::PeerReply::json(R"({"error":{"code":"ManualTeamContextUnavailable"}})", 503));
  std::vector<StreamEvent> events;
  const std::exception_ptr failure = run(events);
  const auto* error = errorAs<ApiError>(failure);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, "ManualTeamContextUnavailable");
  EXPECT_EQ(error->status, 503);
}

}  // namespace
}  // namespace hf
