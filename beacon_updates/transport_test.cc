#include "beacon_updates/transport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "beacon_updates/test_support.h"

namespace beacon {
namespace {

using namespace std::chrono_literals;
using testing::FakeTransport;
using testing::fakeLoop;
using testing::settle;

TEST(BeaconTransport, PostsJsonAndGivesUpAfterTenSeconds) {
  auto http = std::make_shared<FakeTransport>();
  BeaconTransport transport(http);
  const ui::Future<ui::HttpResponse> posted = transport.postJson("https://b.test/t", ui::Json{{"a", "é"}});
  ASSERT_EQ(http->requests.size(), 1u);
  const ui::HttpRequest& request = http->requests[0]->request;
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.headers, (ui::HttpHeaders{{"Content-Type", "application/json"}}));
  EXPECT_EQ(request.body, "{\"a\":\"é\"}");
  EXPECT_EQ(request.maxResponseBytes, kMaxBeaconResponseBytes);
  posted.ignore();
  fakeLoop().elapse(9999ms);
  EXPECT_FALSE(posted.isCompleted());
  fakeLoop().elapse(1ms);
  EXPECT_THROW(posted.peek(), ui::TimeoutError);

  // Closing fails what is in flight.
  const ui::Future<ui::HttpResponse> got = transport.get("https://b.test/c", {});
  got.ignore();
  transport.close();
  settle();
  EXPECT_TRUE(got.hasError());
}

TEST(DecodeBody, ReplacesMalformedUtf8AndParsesLongTextsOnAWorker) {
  ui::HttpResponse response;
  response.body = "a\xff" "b";
  EXPECT_EQ(decodeBody(response), "a\xEF\xBF\xBD" "b");

  const std::string longText = "[\"" + std::string(kWorkerJsonThreshold, 'x') + "\"]";
  const ui::Future<ui::Json> parsed = decodeJson(longText);
  EXPECT_EQ(fakeLoop().pendingWorkerTasks(), 1);
  settle();
  EXPECT_EQ(parsed.peek()[0].get<std::string>().size(), kWorkerJsonThreshold);
  const ui::Future<ui::Json> bad = decodeJson("{");
  bad.ignore();
  EXPECT_TRUE(bad.hasError());
}

}  // namespace
}  // namespace beacon
