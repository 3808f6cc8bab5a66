#include "app/services/sound_effects.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/state/preferences_store.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/worker.h"
#include "toolkit/foundation/log.h"

namespace hf {
namespace {

std::unique_ptr<SoundEffects>& playerSlot() {
  static std::unique_ptr<SoundEffects> slot;
  return slot;
}

constexpr SoundEffect effectAt(int index) { return static_cast<SoundEffect>(index); }

}  // namespace

std::map<int, WavBytes> renderCueWavs(std::vector<int> indexes) {
  std::map<int, WavBytes> wavs;
  for (int index : indexes) {
    if (index < 0 || index >= kSoundEffectCount) continue;
    wavs.emplace(index, renderCueWav(effectAt(index)));
  }
  return wavs;
}

SoundEffects::SoundEffects(Options options)
    : backend_(options.backend ? std::move(options.backend) : makeEngineSoundBackend()),
      preferences_(options.preferences),
      renderer_(std::move(options.renderer)) {
  if (!renderer_) {
    renderer_ = [](std::vector<int> indexes) {
      return ui::runOnWorker([indexes = std::move(indexes)] { return renderCueWavs(indexes); });
    };
  }
}

SoundEffects::~SoundEffects() {
  *alive_ = false;
  if (removePreferencesListener_) removePreferencesListener_();
}

SoundEffects& SoundEffects::instance() {
  auto& slot = playerSlot();
  if (!slot) slot = std::make_unique<SoundEffects>(Options{});
  return *slot;
}

std::unique_ptr<SoundEffects> SoundEffects::install(std::unique_ptr<SoundEffects> player) {
  return std::exchange(playerSlot(), std::move(player));
}

void playSoundEffect(SoundEffect effect) { SoundEffects::instance().play(effect); }

std::int64_t SoundEffects::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(ui::EventLoop::current().now().time_since_epoch()).count();
}

void SoundEffects::ensureInitialised() {
  if (initialised_) return;
  initialised_ = true;
  try {
    PreferencesStore& store = preferences_ ? *preferences_ : PreferencesStore::instance();
    preferences_ = &store;
    enabled_ = store.preferences().soundEffectsEnabled;
    std::weak_ptr<bool> alive = alive_;
    removePreferencesListener_ = store.addListener([this, alive](const SitePreferences& next) {
      if (alive.lock()) enabled_ = next.soundEffectsEnabled;
    });
    ui::Future<void> ready = store.ready();
    if (ready.isCompleted()) {
      // Already loaded: follow it now, so the first play is not lost to a microtask.
      ready.ignore();
      hydrated_ = true;
    } else {
      ready.onComplete([this, alive](const ui::Future<void>& done) {
        done.ignore();
        if (!alive.lock()) return;
        hydrated_ = true;
        if (preferences_) enabled_ = preferences_->preferences().soundEffectsEnabled;
      });
    }
  } catch (...) {
    ui::debugPrint("[sound] preferences unavailable: " + ui::describeException(std::current_exception()));
  }
}

void SoundEffects::play(SoundEffect effect) {
  ensureInitialised();
  if (disabled_ || !enabled_ || !hydrated_) return;
  const std::int64_t now = nowMs();
  if (lastPlayedAt_ && now - *lastPlayedAt_ < kMinGapMs) return;
  if (activeVoices_ >= kMaxVoices) return;
  lastPlayedAt_ = now;
  ++activeVoices_;
  if (handles_.count(effect)) {
    playNow(effect);
    return;
  }
  playAfterWarmUp(effect, now).ignore();
}

ui::Future<void> SoundEffects::playAfterWarmUp(SoundEffect effect, std::int64_t askedAt) {
  std::weak_ptr<bool> alive = alive_;
  ui::Future<void> warm = warmUp();
  try {
    co_await warm;
  } catch (...) {
  }
  if (!alive.lock()) co_return;
  if (handles_.count(effect) && !disabled_ && nowMs() - askedAt <= kMaxLoadWaitMs) {
    playNow(effect);
  } else {
    release();
  }
}

void SoundEffects::release() {
  if (activeVoices_ > 0) --activeVoices_;
}

void SoundEffects::playNow(SoundEffect effect) {
  try {
    backend_->play(handles_.at(effect));
  } catch (...) {
    release();
    return;
  }
  std::erase_if(releaseTimers_, [](const ui::Timer& t) { return !t.isActive(); });
  std::weak_ptr<bool> alive = alive_;
  releaseTimers_.push_back(ui::Timer::run(std::chrono::milliseconds(cueReleaseDelayMs(effect)),
                                          [this, alive] {
                                            if (alive.lock()) release();
                                          }));
}

ui::Future<void> SoundEffects::warmUp() {
  ensureInitialised();  // the boot warm-up starts following the preference
  if (!warmUp_) {
    warmUp_ = runWarmUp();
    warmUp_->ignore();
  }
  return *warmUp_;
}

ui::Future<void> SoundEffects::runWarmUp() {
  std::weak_ptr<bool> alive = alive_;
  std::vector<int> missing;
  for (int i = 0; i < kSoundEffectCount; ++i) {
    if (!wavs_.count(effectAt(i))) missing.push_back(i);
  }
  ui::Future<void> rendering =
      missing.empty() ? ui::Future<void>::value() : renderMissing(std::move(missing));
  ui::Future<void> engine = engineReady();
  try {
    co_await engine;
  } catch (...) {
    // The player is disabled; the worker still hands its result back before the end.
    if (alive.lock()) disable(std::current_exception());
  }
  co_await rendering;
  if (!alive.lock()) co_return;
  for (int i = 0; i < kSoundEffectCount && !disabled_; ++i) {
    ui::Future<void> load = loadEffect(effectAt(i));
    try {
      co_await load;
    } catch (...) {
      if (!alive.lock()) co_return;
      disable(std::current_exception());
    }
    if (!alive.lock()) co_return;
  }
}

ui::Future<void> SoundEffects::renderMissing(std::vector<int> indexes) {
  std::weak_ptr<bool> alive = alive_;
  ui::Future<std::map<int, WavBytes>> rendered;
  try {
    rendered = renderer_(std::move(indexes));
    std::map<int, WavBytes> wavs = co_await rendered;
    if (!alive.lock()) co_return;
    for (auto& [index, bytes] : wavs) {
      if (index < 0 || index >= kSoundEffectCount) continue;
      wavs_.try_emplace(effectAt(index), std::move(bytes));
    }
  } catch (...) {
    ui::debugPrint("[sound] cue isolate failed: " + ui::describeException(std::current_exception()));
  }
}

ui::Future<void> SoundEffects::engineReady() {
  if (!engineReady_) {
    std::weak_ptr<bool> alive = alive_;
    ui::Future<void> init;
    try {
      init = backend_->init();
    } catch (...) {
      init = ui::Future<void>::error(std::current_exception());
    }
    engineReady_ = init;
    engineReady_->onComplete([this, alive](const ui::Future<void>& done) {
      done.ignore();
      if (!done.hasError() || !alive.lock()) return;
      disable(done.errorOrNull());
    });
    engineReady_->ignore();
  }
  return *engineReady_;
}

ui::Future<void> SoundEffects::loadEffect(SoundEffect effect) {
  if (handles_.count(effect)) return ui::Future<void>::value();
  if (auto it = loading_.find(effect); it != loading_.end()) return it->second;
  ui::Future<void> load = runLoad(effect);
  if (!load.isCompleted()) {
    loading_.emplace(effect, load);
    std::weak_ptr<bool> alive = alive_;
    load.onComplete([this, alive, effect](const ui::Future<void>& done) {
      done.ignore();
      if (alive.lock()) loading_.erase(effect);
    });
  }
  return load;
}

ui::Future<void> SoundEffects::runLoad(SoundEffect effect) {
  std::weak_ptr<bool> alive = alive_;
  ui::Future<void> engine = engineReady();
  co_await engine;
  if (!alive.lock()) co_return;
  auto stored = wavs_.find(effect);
  if (stored == wavs_.end()) stored = wavs_.emplace(effect, renderCueWav(effect)).first;
  ui::Future<SoundHandle> loaded;
  try {
    loaded = backend_->load(soundEffectAssetName(effect), stored->second);
  } catch (...) {
    loaded = ui::Future<SoundHandle>::error(std::current_exception());
  }
  const SoundHandle handle = co_await loaded;
  if (!alive.lock()) co_return;
  handles_[effect] = handle;
}

void SoundEffects::disable(std::exception_ptr error) {
  if (!disabled_) ui::debugPrint("[sound] disabled: " + ui::describeException(error));
  disabled_ = true;
}

}  // namespace hf
