// The app's one player of interface sounds. It follows the "soundEffectsEnabled" site
// preference, renders the cues on a worker at warm-up, loads them into the audio engine and
// plays them fire-and-forget with a rate limit (24 ms between accepted plays) and a cap of
// ten voices. Any engine failure silences the effects until the process ends; nothing is
// ever reported to the user or thrown at a caller. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/sound_cues.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"

namespace hf {

class PreferencesStore;

using SoundHandle = std::int64_t;
using WavBytes = std::vector<std::uint8_t>;

// The audio engine behind the player. Failures are exceptions (or failed futures).
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // Makes the engine ready; called once per player.
  virtual ui::Future<void> init() = 0;
  // Loads a sound from WAV bytes under `name`.
  virtual ui::Future<SoundHandle> load(std::string name, WavBytes wav) = 0;
  // Starts a loaded sound; throws when the engine refuses.
  virtual void play(SoundHandle handle) = 0;
};

// The SDL2_mixer engine: opens the default audio device (44.1 kHz, 16-bit) on init, decodes
// WAV bytes from memory on load and plays each sound on a free mixer channel.
std::shared_ptr<SoundBackend> makeEngineSoundBackend();

// Renders the WAV bytes of the given effect indexes (the worker's job); unknown indexes are
// skipped.
std::map<int, WavBytes> renderCueWavs(std::vector<int> indexes);

class SoundEffects {
 public:
  static constexpr int kMinGapMs = 24;
  static constexpr int kMaxVoices = 10;
  static constexpr int kMaxLoadWaitMs = 300;

  // Runs renderCueWavs somewhere off the loop and hands the result back.
  using CueRenderer = std::function<ui::Future<std::map<int, WavBytes>>(std::vector<int>)>;

  struct Options {
    std::shared_ptr<SoundBackend> backend;  // null: makeEngineSoundBackend()
    PreferencesStore* preferences = nullptr;  // null: PreferencesStore::instance()
    CueRenderer renderer;                   // empty: runOnWorker(renderCueWavs)
  };

  explicit SoundEffects(Options options);
  ~SoundEffects();
  SoundEffects(const SoundEffects&) = delete;
  SoundEffects& operator=(const SoundEffects&) = delete;

  // The process-wide player, created on first use.
  static SoundEffects& instance();
  // Replaces the process-wide player (tests); returns the previous one.
  static std::unique_ptr<SoundEffects> install(std::unique_ptr<SoundEffects> player);

  // Fire and forget. Dropped while disabled, before the stored preferences are loaded, when
  // the preference is off, within 23 ms of the last accepted play, with ten voices active,
  // or (for an effect not loaded yet) when the warm-up ends more than 300 ms after the ask.
  void play(SoundEffect effect);
  // The single warm-up (started by the first call): renders the missing cues on a worker,
  // initialises the engine and loads every effect. Never fails: an engine failure disables
  // the player instead.
  ui::Future<void> warmUp();

  bool enabled() const { return enabled_; }
  bool hydrated() const { return hydrated_; }
  bool disabled() const { return disabled_; }
  int activeVoices() const { return activeVoices_; }
  bool isLoaded(SoundEffect effect) const { return handles_.count(effect) != 0; }

 private:
  void ensureInitialised();
  std::int64_t nowMs() const;
  void release();
  void playNow(SoundEffect effect);
  ui::Future<void> playAfterWarmUp(SoundEffect effect, std::int64_t askedAt);
  ui::Future<void> runWarmUp();
  ui::Future<void> renderMissing(std::vector<int> indexes);
  ui::Future<void> engineReady();
  ui::Future<void> loadEffect(SoundEffect effect);
  ui::Future<void> runLoad(SoundEffect effect);
  void disable(std::exception_ptr error);

  std::shared_ptr<SoundBackend> backend_;
  PreferencesStore* preferences_;
  CueRenderer renderer_;

  bool enabled_ = true;
  bool hydrated_ = false;
  bool initialised_ = false;
  bool disabled_ = false;
  std::optional<std::int64_t> lastPlayedAt_;
  int activeVoices_ = 0;
  std::optional<ui::Future<void>> warmUp_;
  std::optional<ui::Future<void>> engineReady_;
  std::map<SoundEffect, SoundHandle> handles_;
  std::map<SoundEffect, ui::Future<void>> loading_;
  std::map<SoundEffect, WavBytes> wavs_;
  std::function<void()> removePreferencesListener_;
  std::vector<ui::Timer> releaseTimers_;
  // Expires with the player; callbacks and coroutines check it before touching `this`.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// SoundEffects::instance().play(effect).
void playSoundEffect(SoundEffect effect);

}  // namespace hf
