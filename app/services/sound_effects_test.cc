#include "app/services/sound_effects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/api/api_test_support.h"
#include "app/config/storage.h"
#include "app/state/preferences_store.h"
#include "toolkit/foundation/log.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;

class FakeBackend final : public SoundBackend {
 public:
  ui::Future<void> init() override {
    ++inits;
    if (failInit) return ui::Future<void>::error(std::runtime_error("no audio device"));
    if (initGate) return initGate->future();
    return ui::Future<void>::value();
  }
  ui::Future<SoundHandle> load(std::string name, WavBytes wav) override {
    loaded.push_back(name);
    loadedBytes.push_back(wav.size());
    return ui::Future<SoundHandle>::value(static_cast<SoundHandle>(loaded.size() - 1));
  }
  void play(SoundHandle handle) override {
    if (failPlay) throw std::runtime_error("channel busy");
    played.push_back(loaded.at(static_cast<std::size_t>(handle)));
  }

  int inits = 0;
  bool failInit = false;
  bool failPlay = false;
  std::optional<ui::Completer<void>> initGate;
  std::vector<std::string> loaded;
  std::vector<std::size_t> loadedBytes;
  std::vector<std::string> played;
};

// A store whose stored record arrives when the test says so.
class GatedStore final : public KeyValueStore {
 public:
  ui::Future<std::vector<std::string>> keys() override {
    return ui::Future<std::vector<std::string>>::value({});
  }
  ui::Future<std::optional<std::string>> getString(std::string) override { return gate.future(); }
  ui::Future<void> setString(std::string, std::string) override { return ui::Future<void>::value(); }
  ui::Future<void> remove(std::string) override { return ui::Future<void>::value(); }
  ui::Completer<std::optional<std::string>> gate;
};

class SoundEffectsTest : public ::testing::Test {
 protected:
  SoundEffectsTest() {
    SoundEffects::Options options;
    options.backend = backend;
    options.preferences = &preferences;
    options.renderer = [this](std::vector<int> indexes) {
      renderRequests.push_back(indexes);
      if (failRenderer) {
        return ui::Future<std::map<int, WavBytes>>::error(std::runtime_error("worker gone"));
      }
      return ui::Future<std::map<int, WavBytes>>::value(renderCueWavs(indexes));
    };
    player = std::make_unique<SoundEffects>(std::move(options));
    previousSink = ui::setDebugPrintSink([this](std::string_view line) { log.emplace_back(line); });
  }
  ~SoundEffectsTest() override { ui::setDebugPrintSink(std::move(previousSink)); }

  // Loads the stored preferences and warms the player up.
  void ready() {
    store.gate.complete(std::nullopt);
    player->warmUp().ignore();
    fakeLoop().flushMicrotasks();
  }
  void setSoundPreference(bool on) {
    SitePreferences next = preferences.preferences();
    next.soundEffectsEnabled = on;
    preferences.save(next);
    fakeLoop().flushMicrotasks();
  }
  void play(SoundEffect effect) {
    player->play(effect);
    fakeLoop().flushMicrotasks();
  }

  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  GatedStore store;
  PreferencesStore preferences{&store};
  bool failRenderer = false;
  std::vector<std::vector<int>> renderRequests;
  std::vector<std::string> log;
  ui::DebugPrintSink previousSink;
  std::unique_ptr<SoundEffects> player;
};

TEST_F(SoundEffectsTest, WarmUpRendersOnceAndLoadsEveryEffectInOrder) {
  ready();
  ui::Future<void> again = player->warmUp();
  EXPECT_TRUE(again.isCompleted());
  EXPECT_EQ(backend->inits, 1);
  ASSERT_EQ(renderRequests.size(), 1u);
  EXPECT_EQ(renderRequests[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_EQ(backend->loaded.size(), 11u);
  EXPECT_EQ(backend->loaded.front(), "hf-sound-tap.wav");
  EXPECT_EQ(backend->loaded[7], "hf-sound-clockTick.wav");
  EXPECT_EQ(backend->loaded.back(), "hf-sound-rovida.wav");
  EXPECT_EQ(backend->loadedBytes[7], 4014u);
  EXPECT_FALSE(player->disabled());
}

TEST_F(SoundEffectsTest, AFailedWorkerFallsBackToRenderingInPlace) {
  failRenderer = true;
  ready();
  EXPECT_EQ(backend->loaded.size(), 11u);
  EXPECT_EQ(backend->loadedBytes[7], 4014u);
  EXPECT_FALSE(player->disabled());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "[sound] cue isolate failed: worker gone");
}

TEST_F(SoundEffectsTest, PlaysAreAtLeast24MsApart) {
  ready();
  play(SoundEffect::tap);
  fakeLoop().elapse(10ms);
  play(SoundEffect::select);  // 10 ms: dropped
  fakeLoop().elapse(13ms);
  play(SoundEffect::select);  // 23 ms: dropped
  fakeLoop().elapse(1ms);
  play(SoundEffect::toggle);  // 24 ms: accepted
  EXPECT_EQ(backend->played, (std::vector<std::string>{"hf-sound-tap.wav", "hf-sound-toggle.wav"}));
}

TEST_F(SoundEffectsTest, TenVoicesAtMostEachFreedAfterItsCueLengthPlus50Ms) {
  ready();
  for (int i = 0; i < 10; ++i) {
    play(SoundEffect::rovida);  // 620 ms long: a voice for 670 ms
    fakeLoop().elapse(24ms);
  }
  EXPECT_EQ(player->activeVoices(), 10);
  play(SoundEffect::tap);  // at 240 ms: an eleventh voice
  EXPECT_EQ(backend->played.size(), 10u);
  fakeLoop().elapse(669ms - 240ms);
  EXPECT_EQ(player->activeVoices(), 10);
  fakeLoop().elapse(1ms);  // the first voice ends at 670 ms
  EXPECT_EQ(player->activeVoices(), 9);
  play(SoundEffect::tap);
  EXPECT_EQ(backend->played.size(), 11u);
  EXPECT_EQ(backend->played.back(), "hf-sound-tap.wav");
  fakeLoop().elapse(2s);
  EXPECT_EQ(player->activeVoices(), 0);
}

TEST_F(SoundEffectsTest, NothingPlaysBeforeTheStoredPreferencesAreLoaded) {
  player->warmUp().ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(player->isLoaded(SoundEffect::tap));
  play(SoundEffect::tap);
  EXPECT_FALSE(player->hydrated());
  EXPECT_TRUE(backend->played.empty());
  EXPECT_EQ(player->activeVoices(), 0);
  store.gate.complete(std::nullopt);
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(player->hydrated());
  play(SoundEffect::tap);
  EXPECT_EQ(backend->played.size(), 1u);
}

TEST_F(SoundEffectsTest, FollowsThePreferenceAtEveryChange) {
  store.gate.complete(std::optional<std::string>(R"({"soundEffectsEnabled":false})"));
  player->warmUp().ignore();
  fakeLoop().flushMicrotasks();
  play(SoundEffect::tap);
  EXPECT_FALSE(player->enabled());
  EXPECT_TRUE(backend->played.empty());
  setSoundPreference(true);
  play(SoundEffect::tap);
  EXPECT_EQ(backend->played.size(), 1u);
  fakeLoop().elapse(100ms);
  setSoundPreference(false);
  play(SoundEffect::tap);
  EXPECT_EQ(backend->played.size(), 1u);
  setSoundPreference(true);
  play(SoundEffect::tap);
  EXPECT_EQ(backend->played.size(), 2u);
}

TEST_F(SoundEffectsTest, AnEngineThatFailsToStartSilencesEverythingQuietly) {
  backend->failInit = true;
  ready();
  EXPECT_TRUE(player->warmUp().isCompleted());
  EXPECT_FALSE(player->warmUp().hasError());
  EXPECT_TRUE(player->disabled());
  EXPECT_TRUE(backend->loaded.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "[sound] disabled: no audio device"), 1);
  play(SoundEffect::tap);
  fakeLoop().elapse(1s);
  play(SoundEffect::confirm);
  EXPECT_TRUE(backend->played.empty());
  EXPECT_EQ(player->activeVoices(), 0);
}

TEST_F(SoundEffectsTest, AFirstPlayWaitsForTheWarmUpAtMost300Ms) {
  struct Case {
    const char* name;
    std::chrono::milliseconds warmUpTakes;
    bool plays;
  };
  const Case cases[] = {
      {"ready within the limit", 300ms, true},
      {"ready too late", 301ms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto backend = std::make_shared<FakeBackend>();
    backend->initGate.emplace();
    SoundEffects local({.backend = backend, .preferences = &preferences,
                        .renderer = [](std::vector<int> indexes) {
                          return ui::Future<std::map<int, WavBytes>>::value(renderCueWavs(indexes));
                        }});
    if (!store.gate.isCompleted()) store.gate.complete(std::nullopt);
    fakeLoop().flushMicrotasks();
    local.play(SoundEffect::tap);  // starts the warm-up
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(local.activeVoices(), 1);
    fakeLoop().elapse(c.warmUpTakes);
    backend->initGate->complete();
    fakeLoop().flushMicrotasks();
    EXPECT_TRUE(local.isLoaded(SoundEffect::tap));
    EXPECT_EQ(backend->played.size(), c.plays ? 1u : 0u);
    EXPECT_EQ(local.activeVoices(), c.plays ? 1 : 0);
    fakeLoop().elapse(1s);
    EXPECT_EQ(local.activeVoices(), 0);
  }
}

TEST_F(SoundEffectsTest, APlayTheEngineRefusesGivesItsVoiceBack) {
  ready();
  backend->failPlay = true;
  play(SoundEffect::tap);
  EXPECT_EQ(player->activeVoices(), 0);
  EXPECT_FALSE(player->disabled());
}

TEST(SoundEffectsWorker, CuesRenderOnAWorker) {
  MemoryKeyValueStore store;
  PreferencesStore preferences(&store);
  auto backend = std::make_shared<FakeBackend>();
  SoundEffects player({.backend = backend, .preferences = &preferences});
  ui::Future<void> warm = player.warmUp();
  ASSERT_TRUE(fakeLoop().flushWorkers());
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(warm.isCompleted());
  EXPECT_EQ(backend->loaded.size(), 11u);
  EXPECT_EQ(backend->loadedBytes[10], 44u + 2 * 27342);
}

TEST(EngineSoundBackend, LoadsAndPlaysOnTheDummyDriver) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::shared_ptr<SoundBackend> engine = makeEngineSoundBackend();
  ui::Future<void> ready = engine->init();
  ASSERT_TRUE(ready.isCompleted());
  ASSERT_FALSE(ready.hasError()) << ui::describeException(ready.errorOrNull());
  ui::Future<SoundHandle> tap = engine->load("hf-sound-tap.wav", renderCueWav(SoundEffect::tap));
  ASSERT_TRUE(tap.isCompleted());
  ASSERT_FALSE(tap.hasError()) << ui::describeException(tap.errorOrNull());
  EXPECT_NO_THROW(engine->play(tap.peek()));
  ui::Future<SoundHandle> junk = engine->load("junk.wav", WavBytes{1, 2, 3});
  junk.ignore();
  EXPECT_TRUE(junk.hasError());
  EXPECT_THROW(engine->play(99), std::out_of_range);
}

}  // namespace
}  // namespace hf
