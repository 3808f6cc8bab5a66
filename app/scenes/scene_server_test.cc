#include "app/scenes/scene_server.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "toolkit/net/soup_http_transport.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

// Holds a TCP port on 127.0.0.1 (bound and listening) for the test's length.
class HeldPort {
 public:
  explicit HeldPort(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    held_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 1) == 0;
  }
  ~HeldPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

std::string started(ui::Future<std::string> future) {
  EXPECT_TRUE(future.isCompleted());
  return future.peek();
}

TEST(SceneServerTest, RestartKeepsItsPortWhileFreeAndMovesWhenTaken) {
  SceneServer server;
  EXPECT_FALSE(server.port());
  const std::string first = started(server.ensureStarted());
  ASSERT_TRUE(server.port());
  EXPECT_EQ(first, "http://127.0.0.1:" + std::to_string(*server.port()));
  EXPECT_EQ(server.baseAddress().value(), first);
  EXPECT_EQ(started(server.ensureStarted()), first);  // bound: the same address at once

  server.stop();
  EXPECT_FALSE(server.running());
  EXPECT_EQ(started(server.ensureStarted()), first);  // the old port was still free

  const std::uint16_t old = *server.port();
  server.stop();
  HeldPort other(old);
  ASSERT_TRUE(other.held());
  int heard = 0;
  const ui::Subscription listening = server.baseAddress().addListener([&] { ++heard; });
  const std::string moved = started(server.ensureStarted());
  EXPECT_NE(*server.port(), old);
  EXPECT_EQ(moved, "http://127.0.0.1:" + std::to_string(*server.port()));
  EXPECT_EQ(heard, 1);
}

TEST(SceneServerTest, ServesEveryPathThroughItsHandler) {
  ui::testing::RealLoop real;
  SceneServer server([](ui::HttpServerRequest request) {
    return ui::Future<ui::HttpServerResponse>::value(
        ui::HttpServerResponse::text(200, "scene " + request.path));
  });
  const std::string base = started(server.start());
  ui::SoupHttpTransport http;
  const ui::HttpResponse answer =
      ui::testing::awaitOnRealLoop(http.send({.url = base + "/court/index.html"}));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "scene /court/index.html");

  SceneServer plain;
  const std::string other = started(plain.start());
  EXPECT_EQ(ui::testing::awaitOnRealLoop(http.send({.url = other + "/x"})).status, 404);
}

}  // namespace
}  // namespace hf
