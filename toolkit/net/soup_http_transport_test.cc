#include "toolkit/net/soup_http_transport.h"

#include <gtest/gtest.h>

#include <chrono>

#include "toolkit/async/timer.h"
#include "toolkit/net/net_error.h"
#include "toolkit/net/soup_http_transport_private.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::awaitOnRealLoop;
using testing::LocalPeer;
using testing::PeerReply;

class SoupHttpTransportTest : public ::testing::Test {
 protected:
  HttpResponse send(HttpRequest request, CancelToken cancel = CancelToken()) {
    return awaitOnRealLoop(http.send(std::move(request), std::move(cancel)));
  }

  // The NetError `request` fails with (a test failure when it succeeds).
  NetError failure(HttpRequest request, CancelToken cancel = CancelToken()) {
    try {
      send(std::move(request), std::move(cancel));
    } catch (const NetError& error) {
      return error;
    }
    ADD_FAILURE() << "the request succeeded";
    return NetError(NetError::Kind::other, "none");
  }

  testing::RealLoop real;
  LocalPeer peer;
  SoupHttpTransport http;
};

TEST_F(SoupHttpTransportTest, SendsMethodHeadersAndBytesAndReturnsTheAnswer) {
  PeerReply reply;
  reply.status = 201;
  reply.headers.add("X-Answer", "yes");
  reply.headers.add("Content-Type", "application/octet-stream");
  reply.body = std::string("\x00\x01\xff", 3);
  peer.on("/items", reply);

  const std::string payload("a\0b\xfe", 4);
  HttpResponse response = send({.method = "PUT",
                                .url = peer.url("/items?id=7&name=a%20b"),
                                .headers = {{"X-Trace", "t1"}, {"Content-Type", "application/x-raw"}},
                                .body = payload});

  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.reason, "Created");
  EXPECT_EQ(response.headers.get("x-answer"), "yes");
  EXPECT_EQ(response.body, std::string("\x00\x01\xff", 3));
  EXPECT_EQ(response.url, peer.url("/items?id=7&name=a%20b"));
  ASSERT_EQ(peer.requests().size(), 1u);
  const auto& seen = peer.requests()[0];
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.body, payload);
  EXPECT_EQ(seen.headers.get("X-Trace"), "t1");
  EXPECT_EQ(seen.headers.get("Content-Type"), "application/x-raw");
  EXPECT_EQ(seen.query, (std::map<std::string, std::string>{{"id", "7"}, {"name", "a b"}}));
}

TEST_F(SoupHttpTransportTest, AnyStatusAndAnyBodyPassThrough) {
  struct Case {
    const char* name;
    PeerReply reply;
  };
  const Case cases[] = {
      {"401", PeerReply::json(R"({"error":"unauthorized"})", 401)},
      {"500", PeerReply::text("boom", 500)},
      {"503 empty", PeerReply{.status = 503}},
      {"bad JSON", PeerReply::json(R"({"teams": [1, 2,)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.on("/case", c.reply);
    HttpResponse response = send({.url = peer.url("/case")});
    EXPECT_EQ(response.status, c.reply.status);
    EXPECT_EQ(response.body, c.reply.body);
  }
}

TEST_F(SoupHttpTransportTest, RefusedConnectionFailsWithItsKind) {
  testing::RefusedPort refused;
  NetError error = failure({.url = refused.url("/x?token=secret")});
  EXPECT_EQ(error.kind(), NetError::Kind::connectionRefused);
  const std::string expected =
      "Connection refused (GET http://127.0.0.1:" + std::to_string(refused.port()) + "/x)";
  EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
  EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
}

TEST_F(SoupHttpTransportTest, InvalidUrlsFailWithoutSending) {
  for (const char* url : {"", "/relative", "ftp://127.0.0.1/x", "http://"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(failure({.url = url}).kind(), NetError::Kind::invalidUrl);
  }
}

TEST_F(SoupHttpTransportTest, CancelTokenEndsASlowAnswerAtOnce) {
  PeerReply slow = PeerReply::text("late");
  slow.delay = 20s;
  peer.on("/slow", slow);
  CancelToken cancel;
  Timer timer = Timer::run(50ms, [cancel]() mutable { cancel.cancel(); });
  const auto started = std::chrono::steady_clock::now();
  NetError error = failure({.url = peer.url("/slow")}, cancel);
  EXPECT_EQ(error.kind(), NetError::Kind::cancelled);
  EXPECT_STREQ(error.what(), ("Cancelled (GET " + peer.url("/slow") + ")").c_str());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(peer.requestsTo("/slow").size(), 1u);
}

TEST_F(SoupHttpTransportTest, AlreadyCancelledTokenSendsNothing) {
  peer.on("/x", PeerReply::text("x"));
  CancelToken cancel;
  cancel.cancel();
  EXPECT_EQ(failure({.url = peer.url("/x")}, cancel).kind(), NetError::Kind::cancelled);
  EXPECT_TRUE(peer.requests().empty());
}

TEST_F(SoupHttpTransportTest, CutOrMissingAnswersAreLostConnections) {
  PeerReply cut = PeerReply::json(std::string(1000, 'x'));
  cut.cutAfter = 10;
  PeerReply silent;
  silent.closeWithoutAnswer = true;
  for (const auto& [name, reply] : {std::pair{"cut body", cut}, std::pair{"no answer", silent}}) {
    SCOPED_TRACE(name);
    peer.on("/fault", reply);
    NetError error = failure({.url = peer.url("/fault")});
    EXPECT_EQ(error.kind(), NetError::Kind::connectionLost) << error.what();
  }
}

TEST_F(SoupHttpTransportTest, BodiesAboveTheCapFailCleanly) {
  constexpr std::size_t kCap = 256 * 1024;
  PeerReply withLength = PeerReply::text(std::string(kCap + 1, 'a'));
  PeerReply chunked = withLength;
  chunked.headers.set("Transfer-Encoding", "chunked");
  PeerReply atCap = PeerReply::text(std::string(kCap, 'b'));
  PeerReply chunkedAtCap = atCap;
  chunkedAtCap.headers.set("Transfer-Encoding", "chunked");
  struct Case {
    const char* name;
    PeerReply reply;
    bool fits;
  };
  const Case cases[] = {
      {"Content-Length above the cap", withLength, false},
      {"chunked above the cap", chunked, false},
      {"exactly the cap", atCap, true},
      {"chunked, exactly the cap", chunkedAtCap, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.on("/big", c.reply);
    HttpRequest request{.url = peer.url("/big"), .maxResponseBytes = kCap};
    if (c.fits) {
      HttpResponse response = send(request);
      EXPECT_EQ(response.body.size(), kCap);
      EXPECT_EQ(response.headers.get("Transfer-Encoding"), c.reply.headers.get("Transfer-Encoding"));
    } else {
      NetError error = failure(request);
      EXPECT_EQ(error.kind(), NetError::Kind::tooLarge);
      EXPECT_STREQ(error.what(), ("Too large (GET " + peer.url("/big") +
                                  "): the response body exceeds 262144 bytes").c_str());
    }
  }
}

HttpHeaders credentialedHeaders() {
  return {{"Authorization", "Bearer abc"}, {"X-Session-Token", "s1"}, {"Cookie", "c=1"},
          {"Proxy-Authorization", "Basic p"}, {"X-Api-Key", "k"},      {"X-Trace", "t"}};
}

TEST_F(SoupHttpTransportTest, SameOriginRedirectKeepsCredentials) {
  peer.on("/old", PeerReply::redirect(302, "/new"));
  peer.on("/new", PeerReply::text("moved"));
  HttpResponse response = send({.url = peer.url("/old"), .headers = credentialedHeaders()});
  EXPECT_EQ(response.body, "moved");
  EXPECT_EQ(response.url, peer.url("/new"));
  ASSERT_EQ(peer.requestsTo("/new").size(), 1u);
  EXPECT_EQ(peer.requestsTo("/new")[0].headers.get("Authorization"), "Bearer abc");
  EXPECT_EQ(peer.requestsTo("/new")[0].headers.get("X-Session-Token"), "s1");
}

TEST_F(SoupHttpTransportTest, CrossOriginRedirectDropsCredentialsForTheRestOfTheChain) {
  LocalPeer other;
  peer.on("/upload", PeerReply::redirect(307, other.url("/bounce")));
  other.on("/bounce", PeerReply::redirect(308, peer.url("/final")));
  peer.on("/final", PeerReply::text("done"));

  HttpResponse response = send({.method = "POST",
                                .url = peer.url("/upload"),
                                .headers = credentialedHeaders(),
                                .body = "payload",
                                .credentialHeaders = {"X-Api-Key"}});
  EXPECT_EQ(response.body, "done");
  ASSERT_EQ(other.requests().size(), 1u);
  ASSERT_EQ(peer.requestsTo("/final").size(), 1u);
  EXPECT_EQ(peer.requestsTo("/upload")[0].headers.get("X-Api-Key"), "k");
  for (const auto& seen : {other.requests()[0], peer.requestsTo("/final")[0]}) {
    SCOPED_TRACE(seen.path);
    for (const char* name :
         {"Authorization", "X-Session-Token", "Cookie", "Proxy-Authorization", "X-Api-Key"}) {
      EXPECT_FALSE(seen.headers.contains(name)) << name;
    }
    EXPECT_EQ(seen.headers.get("X-Trace"), "t");
    EXPECT_EQ(seen.method, "POST");  // 307 and 308 keep the method and the body
    EXPECT_EQ(seen.body, "payload");
  }
}

TEST_F(SoupHttpTransportTest, SeeOtherTurnsIntoABodylessGet) {
  peer.on("/form", PeerReply::redirect(303, "/result"));
  peer.on("/result", PeerReply::text("ok"));
  send({.method = "POST", .url = peer.url("/form"), .headers = {{"Content-Type", "text/plain"}},
        .body = "data"});
  ASSERT_EQ(peer.requestsTo("/result").size(), 1u);
  EXPECT_EQ(peer.requestsTo("/result")[0].method, "GET");
  EXPECT_EQ(peer.requestsTo("/result")[0].body, "");
  EXPECT_FALSE(peer.requestsTo("/result")[0].headers.contains("Content-Type"));
}

TEST_F(SoupHttpTransportTest, RedirectLimits) {
  peer.on("/loop", PeerReply::redirect(302, "/loop"));
  NetError error = failure({.url = peer.url("/loop"), .maxRedirects = 3});
  EXPECT_EQ(error.kind(), NetError::Kind::redirectRefused);
  EXPECT_EQ(peer.requestsTo("/loop").size(), 4u);

  HttpResponse response = send({.url = peer.url("/loop"), .maxRedirects = 0});
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.headers.get("Location"), "/loop");
}

TEST_F(SoupHttpTransportTest, MultipartFormWithAFileField) {
  peer.on("/avatar", PeerReply::text("stored"));
  MultipartForm form;
  form.addText("teamId", "t-42");
  const std::string png("\x89PNG\r\n\x1a\n\x00\x01", 10);
  form.addFile("image", "logo.png", "image/png", png);
  send({.method = "POST", .url = peer.url("/avatar"), .multipart = form});

  ASSERT_EQ(peer.requests().size(), 1u);
  const auto& fields = peer.requests()[0].multipart;
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name, "teamId");
  EXPECT_EQ(fields[0].value, "t-42");
  EXPECT_FALSE(fields[0].fileName.has_value());
  EXPECT_EQ(fields[1].name, "image");
  EXPECT_EQ(fields[1].fileName, "logo.png");
  EXPECT_EQ(fields[1].contentType, "image/png");
  EXPECT_EQ(fields[1].value, png);
}

TEST(RedirectPlan, FollowsTheRedirectRules) {
  struct Case {
    const char* name;
    const char* from;
    const char* method;
    int status;
    const char* location;
    const char* url;
    const char* nextMethod;
    bool crossOrigin;
  };
  const Case cases[] = {
      {"relative path", "http://a.test/x/y", "GET", 302, "z", "http://a.test/x/z", "GET", false},
      {"explicit default port is the same origin", "https://a.test/x", "GET", 301,
       "https://a.test:443/y", "https://a.test/y", "GET", false},
      {"other port", "http://a.test:80/x", "GET", 302, "http://a.test:81/x", "http://a.test:81/x",
       "GET", true},
      {"other host", "https://a.test/x", "PUT", 307, "https://b.test/x", "https://b.test/x", "PUT",
       true},
      {"http to https is another origin", "http://a.test/x", "GET", 301, "https://a.test/x",
       "https://a.test/x", "GET", true},
      {"host case does not matter", "http://a.test/x", "GET", 302, "http://A.TEST/y",
       "http://A.TEST/y", "GET", false},
      {"303 makes a GET", "http://a.test/x", "POST", 303, "/y", "http://a.test/y", "GET", false},
      {"303 keeps HEAD", "http://a.test/x", "HEAD", 303, "/y", "http://a.test/y", "HEAD", false},
      {"302 of a POST makes a GET", "http://a.test/x", "POST", 302, "/y", "http://a.test/y", "GET",
       false},
      {"308 keeps POST", "http://a.test/x", "POST", 308, "/y", "http://a.test/y", "POST", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    detail::RedirectPlan plan = detail::planRedirect(c.from, c.method, c.status, c.location);
    EXPECT_EQ(plan.url, c.url);
    EXPECT_EQ(plan.method, c.nextMethod);
    EXPECT_EQ(plan.dropBody, std::string(c.method) != c.nextMethod);
    EXPECT_EQ(plan.crossOrigin, c.crossOrigin);
  }
}

TEST(RedirectPlan, RefusesDowngradesAndOtherSchemes) {
  struct Case {
    const char* name;
    const char* from;
    const char* location;
    NetError::Kind kind;
    const char* message;
  };
  const Case cases[] = {
      {"https to http", "https://a.test/x", "http://a.test/x", NetError::Kind::redirectRefused,
       "Redirect refused (https://a.test/x): https to http (http://a.test/x)"},
      {"other scheme", "http://a.test/x", "file:///etc/passwd", NetError::Kind::redirectRefused,
       "Redirect refused (http://a.test/x): the target is not an http or https URL"},
      {"unparsable", "http://a.test/x", "http://[::1", NetError::Kind::invalidUrl,
       "Invalid URL (redirect from http://a.test/x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      detail::planRedirect(c.from, "GET", 302, c.location);
      ADD_FAILURE() << "no error";
    } catch (const NetError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace ui
