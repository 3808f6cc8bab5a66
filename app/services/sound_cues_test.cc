#include "app/services/sound_cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace hf {
namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t i) {
  return static_cast<std::int16_t>(u16(b, 44 + 2 * i));
}

TEST(SoundCues, LengthsSampleCountsAndReleaseDelays) {
  struct Case {
    SoundEffect effect;
    double length;
    std::size_t samples;
    int releaseMs;
  };
  const Case cases[] = {
      {SoundEffect::clockTick, 0.045, 1985, 95},
      {SoundEffect::rovida, 0.62, 27342, 670},
      {SoundEffect::levelUp, 0.46, 20286, 510},
      {SoundEffect::confirm, 0.17, 7497, 220},
      {SoundEffect::tap, 0.052, 2294, 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(soundEffectName(c.effect));
    EXPECT_NEAR(cueLength(c.effect), c.length, 1e-12);
    EXPECT_EQ(renderCue(c.effect).size(), c.samples);
    EXPECT_EQ(renderCueWav(c.effect).size(), 44 + 2 * c.samples);
    EXPECT_EQ(cueReleaseDelayMs(c.effect), c.releaseMs);
  }
}

TEST(SoundCues, EngineNamesFollowTheMemberNames) {
  EXPECT_EQ(soundEffectAssetName(SoundEffect::tap), "hf-sound-tap.wav");
  EXPECT_EQ(soundEffectAssetName(SoundEffect::clockTick), "hf-sound-clockTick.wav");
  EXPECT_EQ(soundEffectAssetName(SoundEffect::rovida), "hf-sound-rovida.wav");
}

TEST(SoundCues, WavHeaderAndSampleRounding) {
  const float samples[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f};
  const std::vector<std::uint8_t> wav = encodeWav(samples);
  ASSERT_EQ(wav.size(), 54u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(u32(wav, 4), 10u + 36);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u32(wav, 16), 16u);
  EXPECT_EQ(u16(wav, 20), 1);
  EXPECT_EQ(u16(wav, 22), 1);
  EXPECT_EQ(u32(wav, 24), 44100u);
  EXPECT_EQ(u32(wav, 28), 88200u);
  EXPECT_EQ(u16(wav, 32), 2);
  EXPECT_EQ(u16(wav, 34), 16);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(u32(wav, 40), 10u);
  const std::int16_t expected[] = {0, 32767, -32767, 16384, -16384};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sampleAt(wav, i), expected[i]) << i;
}

TEST(SoundCues, AnEmptyScoreStillGivesOneSilentSample) {
  const std::vector<float> samples = synthesizeCue({});
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0], 0.0f);
  EXPECT_EQ(encodeWav(samples).size(), 46u);
}

TEST(SoundCues, OverlappingNotesAreClampedNotWrapped) {
  const CueNote note = {0, 0.05, 440, 440, CueWaveform::sine, 0.9};
  const CueNote one[] = {note};
  const CueNote two[] = {note, note};
  const std::vector<float> single = synthesizeCue(one);
  const std::vector<float> doubled = synthesizeCue(two);
  const std::vector<std::uint8_t> wav = encodeWav(doubled);
  int clamped = 0;
  for (std::size_t i = 0; i < single.size(); ++i) {
    const double sum = 2.0 * single[i];
    if (sum > 1.0) {
      ++clamped;
      EXPECT_EQ(doubled[i], 1.0f) << i;
      EXPECT_EQ(sampleAt(wav, i), 32767) << i;
    } else if (sum < -1.0) {
      ++clamped;
      EXPECT_EQ(doubled[i], -1.0f) << i;
      EXPECT_EQ(sampleAt(wav, i), -32767) << i;
    } else {
      EXPECT_NEAR(doubled[i], sum, 1e-6) << i;
    }
  }
  EXPECT_GT(clamped, 50);
}

TEST(SoundCues, EveryNoteStartsSilentAndEveryWaveformStaysInRange) {
  // The second select note starts at sample 1279: there it adds nothing to the first note.
  const std::span<const CueNote> select = cueNotes(SoundEffect::select);
  const std::vector<float> both = synthesizeCue(select);
  const std::vector<float> first = synthesizeCue(select.subspan(0, 1));
  EXPECT_EQ(both[1279], first[1279]);
  EXPECT_NE(both[1280], first[1280]);
  for (int i = 0; i < kSoundEffectCount; ++i) {
    const auto effect = static_cast<SoundEffect>(i);
    SCOPED_TRACE(soundEffectName(effect));
    const std::vector<float> samples = renderCue(effect);
    EXPECT_EQ(samples[0], 0.0f);
    const float peak = *std::max_element(samples.begin(), samples.end(),
                                         [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(peak), 0.005f);
    EXPECT_LE(std::abs(peak), 0.1f);
  }
}

TEST(SoundCues, GlidesFollowTheScore) {
  // Zero crossings over the first and last 10 ms tell the pitch: levelUp's held note keeps
  // it, dismiss falls from 980 to 360 Hz.
  auto crossings = [](const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  CueNote held[] = {cueNotes(SoundEffect::levelUp)[2]};
  held[0].start = 0;
  const std::vector<float> h = synthesizeCue(held);
  const std::size_t hn = h.size();
  EXPECT_NEAR(crossings(h, 441, 882), crossings(h, hn - 882, hn - 441), 1);
  const CueNote falling[] = {cueNotes(SoundEffect::dismiss)[0]};
  const std::vector<float> d = synthesizeCue(falling);
  EXPECT_NEAR(crossings(d, 0, 441), 2 * 980 / 100.0, 3);
  EXPECT_NEAR(crossings(d, d.size() - 441, d.size()), 2 * 360 / 100.0, 3);
}

}  // namespace
}  // namespace hf
