// The interface sounds of the app: each effect is a short score of tone notes that is
// synthesised into 44.1 kHz mono samples and encoded as a 16-bit PCM WAV file in memory.
// Pure functions over constant tables; safe to call from any thread (the sound effects
// player renders on a worker).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hf {

// The order is part of the contract: the index identifies an effect between the player and
// the worker that renders it.
enum class SoundEffect : int {
  tap,
  select,
  toggle,
  navigate,
  confirm,
  dismiss,
  error,
  clockTick,
  fillRise,
  levelUp,
  rovida,
};
inline constexpr int kSoundEffectCount = 11;
inline constexpr int kCueSampleRate = 44100;

enum class CueWaveform { sine, triangle, saw };

struct CueNote {
  double start;      // seconds from the beginning of the effect
  double duration;   // seconds
  double startHz;
  double endHz;      // the pitch glides exponentially from startHz to endHz
  CueWaveform waveform;
  double gain;       // peak amplitude, 0..1
};

// The member name ("clockTick").
const char* soundEffectName(SoundEffect effect);
// The name the engine loads the effect under: "hf-sound-" + member name + ".wav".
std::string soundEffectAssetName(SoundEffect effect);

// The effect's notes, in score order.
std::span<const CueNote> cueNotes(SoundEffect effect);
// The latest note end in seconds (0 without notes).
double cueLength(std::span<const CueNote> notes);
double cueLength(SoundEffect effect);
// How long a started effect counts as playing: ceil(length in ms) + 50 ms.
int cueReleaseDelayMs(SoundEffect effect);

// max(1, ceil(length * 44100)) samples of the summed notes, each clamped to [-1, 1].
std::vector<float> synthesizeCue(std::span<const CueNote> notes);
std::vector<float> renderCue(SoundEffect effect);
// A 44 + 2n byte RIFF/WAVE file: PCM, mono, 44100 Hz, 16 bits; samples rounded from
// value * 32767 and clamped to the signed 16-bit range.
std::vector<std::uint8_t> encodeWav(std::span<const float> samples);
// renderCue then encodeWav.
std::vector<std::uint8_t> renderCueWav(SoundEffect effect);

}  // namespace hf
