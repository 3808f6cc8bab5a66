// The main of every unit-test program: each test runs with a fresh FakeEventLoop installed,
// and an error that nobody handled fails the test unless the test captures it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/testing/uncaught_errors.h"

namespace {

class FakeLoopPerTest final : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    loop_ = std::make_unique<ui::FakeEventLoop>();
    scope_ = std::make_unique<ui::EventLoop::Scope>(*loop_);
    previous_ = ui::setUncaughtErrorHandler([](std::exception_ptr error) {
      if (ui::testing::UncaughtErrors::captureIfActive(error)) return;
      ADD_FAILURE() << "uncaught asynchronous error: " << ui::describeException(error);
    });
  }
  void OnTestEnd(const testing::TestInfo&) override {
    loop_->flushMicrotasks();
    scope_.reset();
    loop_.reset();
    ui::setUncaughtErrorHandler(std::move(previous_));
  }

 private:
  std::unique_ptr<ui::FakeEventLoop> loop_;
  std::unique_ptr<ui::EventLoop::Scope> scope_;
  ui::UncaughtErrorHandler previous_;
};

}  // namespace

// Leak-checker suppressions for every test program: fontconfig, Pango, HarfBuzz, FreeType,
// Cairo and the GLib type system keep process-lifetime tables (the font configuration, the font
// map, shaped-font caches, registered types) that are never freed by design. Only libraries of
// the platform are listed: a leak in our own code always fails.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libfreetype.so\n"
         "leak:libcairo.so\n";
}

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FakeLoopPerTest);
  return RUN_ALL_TESTS();
}
