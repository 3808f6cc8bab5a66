// The SDL2_mixer back end of the sound effects player. The mixer decodes each WAV into its
// own chunk, so the bytes are not kept; chunks live until the back end goes.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/sound_effects.h"

namespace hf {
namespace {

constexpr int kMixerChannels = 16;  // more than the player's voice cap

std::runtime_error mixerError(const std::string& what) {
  return std::runtime_error(what + ": " + Mix_GetError());
}

class SdlMixerBackend final : public SoundBackend {
 public:
  ~SdlMixerBackend() override {
    if (opened_) Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
    if (opened_) Mix_CloseAudio();
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  ui::Future<void> init() override {
    if (!opened_) {
      if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
          return ui::Future<void>::error(
              std::runtime_error(std::string("audio init failed: ") + SDL_GetError()));
        }
        ownsAudio_ = true;
      }
      if (Mix_OpenAudio(kCueSampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
        return ui::Future<void>::error(mixerError("audio device unavailable"));
      }
      opened_ = true;
      Mix_AllocateChannels(kMixerChannels);
    }
    return ui::Future<void>::value();
  }

  ui::Future<SoundHandle> load(std::string name, WavBytes wav) override {
    if (!opened_) return ui::Future<SoundHandle>::error(std::runtime_error("audio not ready"));
    SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, /*freesrc=*/1) : nullptr;
    if (!chunk) return ui::Future<SoundHandle>::error(mixerError("cannot load " + name));
    chunks_.push_back(chunk);
    return ui::Future<SoundHandle>::value(static_cast<SoundHandle>(chunks_.size() - 1));
  }

  void play(SoundHandle handle) override {
    if (handle < 0 || handle >= static_cast<SoundHandle>(chunks_.size())) {
      throw std::out_of_range("unknown sound");
    }
    if (Mix_PlayChannel(-1, chunks_[static_cast<std::size_t>(handle)], 0) < 0) {
      throw mixerError("play failed");
    }
  }

 private:
  bool opened_ = false;
  bool ownsAudio_ = false;
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::shared_ptr<SoundBackend> makeEngineSoundBackend() {
  return std::make_shared<SdlMixerBackend>();
}

}  // namespace hf
