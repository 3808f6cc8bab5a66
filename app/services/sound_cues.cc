#include "app/services/sound_cues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace hf {
namespace {

using W = CueWaveform;

constexpr CueNote kTap[] = {{0, 0.052, 1120, 720, W::sine, 0.04},
                            {0, 0.034, 1660, 1320, W::sine, 0.012}};
constexpr CueNote kSelect[] = {{0, 0.049, 560, 720, W::sine, 0.032},
                               {0.029, 0.061, 900, 1180, W::sine, 0.038}};
constexpr CueNote kToggle[] = {{0, 0.036, 620, 700, W::triangle, 0.03},
                               {0.027, 0.043, 1020, 1160, W::sine, 0.034}};
constexpr CueNote kNavigate[] = {{0, 0.118, 300, 980, W::sine, 0.034},
                                 {0.035, 0.083, 1180, 1680, W::sine, 0.012}};
constexpr CueNote kConfirm[] = {{0, 0.071, 620, 680, W::sine, 0.027},
                                {0.044, 0.075, 880, 960, W::sine, 0.031},
                                {0.088, 0.082, 1240, 1360, W::triangle, 0.028}};
constexpr CueNote kDismiss[] = {{0, 0.085, 980, 360, W::sine, 0.037},
                                {0, 0.047, 1480, 820, W::sine, 0.01}};
constexpr CueNote kError[] = {{0, 0.083, 220, 174, W::triangle, 0.031},
                              {0.064, 0.096, 190, 142, W::triangle, 0.034},
                              {0, 0.054, 510, 430, W::triangle, 0.01}};
constexpr CueNote kClockTick[] = {{0, 0.045, 1900, 1500, W::triangle, 0.03}};
constexpr CueNote kFillRise[] = {{0, 0.42, 330, 880, W::sine, 0.03},
                                 {0.04, 0.38, 660, 1760, W::sine, 0.009}};
constexpr CueNote kLevelUp[] = {{0, 0.23, 784, 784, W::triangle, 0.03},
                                {0.065, 0.25, 988, 988, W::triangle, 0.03},
                                {0.13, 0.33, 1319, 1319, W::sine, 0.036}};
constexpr CueNote kRovida[] = {{0, 0.62, 196, 190, W::saw, 0.022},
                               {0, 0.62, 247, 240, W::saw, 0.016},
                               {0, 0.62, 392, 380, W::triangle, 0.012}};

constexpr std::array<std::span<const CueNote>, kSoundEffectCount> kScores = {
    kTap, kSelect, kToggle, kNavigate, kConfirm, kDismiss,
    kError, kClockTick, kFillRise, kLevelUp, kRovida,
};

constexpr std::array<const char*, kSoundEffectCount> kNames = {
    "tap", "select", "toggle", "navigate", "confirm", "dismiss",
    "error", "clockTick", "fillRise", "levelUp", "rovida",
};

constexpr double kFloor = 0.0001;
constexpr double kTwoPi = 2 * std::numbers::pi;

double envelope(const CueNote& note, double t) {
  if (t < 0 || t >= note.duration) return 0;
  const double attack = std::min(0.22 * note.duration, 0.008);
  if (t < attack) return (note.gain - kFloor) * t / attack + kFloor;
  if (note.duration - attack <= 0) return note.gain;
  const double u = (t - attack) / (note.duration - attack);
  return note.gain * std::pow(kFloor / note.gain, u);
}

double waveValue(CueWaveform waveform, double phase) {
  switch (waveform) {
    case CueWaveform::sine:
      return std::sin(phase);
    case CueWaveform::triangle:
      return std::asin(std::sin(phase)) * 2 / std::numbers::pi;
    case CueWaveform::saw: {
      const double cycles = phase / kTwoPi;
      return (cycles - std::floor(cycles + 0.5)) * 2;
    }
  }
  return 0;
}

void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void putU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

const char* soundEffectName(SoundEffect effect) { return kNames[static_cast<int>(effect)]; }

std::string soundEffectAssetName(SoundEffect effect) {
  return std::string("hf-sound-") + soundEffectName(effect) + ".wav";
}

std::span<const CueNote> cueNotes(SoundEffect effect) { return kScores[static_cast<int>(effect)]; }

double cueLength(std::span<const CueNote> notes) {
  double length = 0;
  for (const CueNote& note : notes) length = std::max(length, note.start + note.duration);
  return length;
}

double cueLength(SoundEffect effect) { return cueLength(cueNotes(effect)); }

int cueReleaseDelayMs(SoundEffect effect) {
  return static_cast<int>(std::ceil(cueLength(effect) * 1000)) + 50;
}

std::vector<float> synthesizeCue(std::span<const CueNote> notes) {
  const auto n = static_cast<std::size_t>(
      std::max(1.0, std::ceil(cueLength(notes) * kCueSampleRate)));
  std::vector<double> mix(n, 0.0);
  for (const CueNote& note : notes) {
    const auto first = static_cast<std::int64_t>(std::llround(note.start * kCueSampleRate));
    const auto count = static_cast<std::int64_t>(std::llround(note.duration * kCueSampleRate));
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t at = first + i;
      if (at >= static_cast<std::int64_t>(n)) break;
      const double t = static_cast<double>(i) / kCueSampleRate;
      mix[static_cast<std::size_t>(at)] += waveValue(note.waveform, phase) * envelope(note, t);
      const double progress = std::clamp(t / note.duration, 0.0, 1.0);
      const double frequency = note.startHz * std::pow(note.endHz / note.startHz, progress);
      phase += frequency * kTwoPi / kCueSampleRate;
      if (phase > kTwoPi) phase -= kTwoPi;
    }
  }
  std::vector<float> samples(n);
  for (std::size_t i = 0; i < n; ++i) {
    samples[i] = static_cast<float>(std::clamp(mix[i], -1.0, 1.0));
  }
  return samples;
}

std::vector<float> renderCue(SoundEffect effect) { return synthesizeCue(cueNotes(effect)); }

std::vector<std::uint8_t> encodeWav(std::span<const float> samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out(44 + dataBytes);
  auto tag = [&](std::size_t at, const char* text) { std::copy(text, text + 4, out.begin() + at); };
  tag(0, "RIFF");
  putU32(out, 4, dataBytes + 36);
  tag(8, "WAVE");
  tag(12, "fmt ");
  putU32(out, 16, 16);
  putU16(out, 20, 1);
  putU16(out, 22, 1);
  putU32(out, 24, kCueSampleRate);
  putU32(out, 28, kCueSampleRate * 2);
  putU16(out, 32, 2);
  putU16(out, 34, 16);
  tag(36, "data");
  putU32(out, 40, dataBytes);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double scaled = std::round(static_cast<double>(samples[i]) * 32767);
    const auto value = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    putU16(out, 44 + 2 * i, static_cast<std::uint16_t>(value));
  }
  return out;
}

std::vector<std::uint8_t> renderCueWav(SoundEffect effect) { return encodeWav(renderCue(effect)); }

}  // namespace hf
