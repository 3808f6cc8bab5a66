// End-to-end checks of the hub client against a peer whose records are parsed and written by
// the official JSON hub protocol package (tools/hubpeer), on 127.0.0.1 over a real socket.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/realtime/hub_connection.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The node peer, started on an ephemeral port and killed (by its pid) at the end.
class NodeHubPeer {
 public:
  NodeHubPeer() {
    const char* source = std::getenv("HF_SOURCE_DIR");
    const std::string dir = std::string(source ? source : ".") + "/tools/hubpeer";
    script_ = dir + "/hubpeer.js";
    modulesPresent_ = access((dir + "/node_modules/@microsoft/signalr").c_str(), F_OK) == 0 &&
                      access((dir + "/node_modules/ws").c_str(), F_OK) == 0;
  }
  ~NodeHubPeer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (stdinFd_ >= 0) close(stdinFd_);
    if (stdoutFd_ >= 0) close(stdoutFd_);
  }

  bool modulesPresent() const { return modulesPresent_; }

  // Starts node and waits (10 s at most) for its "LISTENING <port>" line.
  std::optional<int> start() {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return std::nullopt;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execlp("node", "node", script_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
    std::string line;
    while (line.find('\n') == std::string::npos) {
      pollfd fd{stdoutFd_, POLLIN, 0};
      if (poll(&fd, 1, 10000) <= 0) return std::nullopt;
      char buffer[128];
      const ssize_t n = read(stdoutFd_, buffer, sizeof buffer);
      if (n <= 0) return std::nullopt;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    if (line.rfind("LISTENING ", 0) != 0) return std::nullopt;
    return std::atoi(line.c_str() + 10);
  }

 private:
  std::string script_;
  bool modulesPresent_ = false;
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int stdoutFd_ = -1;
};

class HubPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("node")) GTEST_SKIP() << "node is not installed: the hub peer cannot run";
    ASSERT_TRUE(peer_.modulesPresent())
        << "tools/hubpeer/node_modules is missing: run tools/install-deps";
    const auto port = peer_.start();
    ASSERT_TRUE(port) << "the hub peer did not start";
    HubConnectionHooks hooks;
    hooks.logger = [this](HubLogLevel, std::string_view message) { logs_.emplace_back(message); };
    hub_ = HubConnection::create(
        "http://127.0.0.1:" + std::to_string(*port) + "/hubs/state",
        [] { return ui::HttpHeaders{{"Authorization", "Bearer tok"}}; }, exponentialRetryDelay,
        std::move(hooks));
  }
  void TearDown() override {
    if (hub_) ui::testing::awaitOnRealLoop(hub_->stop());
  }

  ui::testing::RealLoop loop_;
  NodeHubPeer peer_;
  std::shared_ptr<HubConnection> hub_;
  std::vector<std::string> logs_;
};

TEST_F(HubPeerTest, FramesAndHandshakeMatchTheOfficialProtocol) {
  std::vector<ui::Json> notified;
  hub_->on("notify", [&](const ui::Json& args) { notified.push_back(args); });
  ui::testing::awaitOnRealLoop(hub_->start());
  ASSERT_EQ(hub_->state(), HubConnectionState::connected);

  const ui::Json payload = ui::Json::parse(R"({"a":[1,2.5,"x"],"nested":{"u":"é ✓"},"n":null})");
  EXPECT_EQ(ui::testing::awaitOnRealLoop(hub_->invoke("Echo", ui::Json::array({payload}))), payload);
  EXPECT_EQ(ui::testing::awaitOnRealLoop(hub_->invoke("WhoAmI")), "Bearer tok");
  EXPECT_EQ(ui::testing::awaitOnRealLoop(hub_->invoke("Burst", ui::Json::array({3}))), 3);
  EXPECT_EQ(notified, (std::vector<ui::Json>{ui::Json::array({0}), ui::Json::array({1}),
                                             ui::Json::array({2})}));
  const std::string longText(2000, 'z');
  EXPECT_EQ(ui::testing::awaitOnRealLoop(hub_->invoke("Split", ui::Json::array({longText}))),
            longText);
  try {
    ui::testing::awaitOnRealLoop(hub_->invoke("Fail", ui::Json::array({"bad"})));
    ADD_FAILURE() << "no HubException";
  } catch (const HubException& e) {
    EXPECT_STREQ(e.what(), "bad");
  }
  // Every record the client sent was an invocation their parser accepted.
  EXPECT_EQ(ui::testing::awaitOnRealLoop(hub_->invoke("Received")),
            ui::Json::parse("[1,1,1,1,1,1]"));
}

TEST_F(HubPeerTest, CloseRecordWithoutReconnectEndsTheConnection) {
  std::vector<std::string> closes;
  hub_->onClose([&](std::exception_ptr e) { closes.push_back(hubErrorText(e)); });
  ui::testing::awaitOnRealLoop(hub_->start());
  hub_->invoke("CloseMe", ui::Json::array({false})).ignore();
  ASSERT_TRUE(ui::testing::runLoopUntil(loop_.loop(), [&] { return !closes.empty(); }));
  EXPECT_EQ(closes, std::vector<std::string>{"Server returned an error on close: closing"});
  EXPECT_EQ(hub_->state(), HubConnectionState::disconnected);
}

}  // namespace
}  // namespace hf
