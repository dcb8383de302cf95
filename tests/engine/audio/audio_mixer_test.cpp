/*
 * Drives an AudioMixer by hand and checks what its voices report and what lands in the output
 * buffer. Playback moves in two ways here: Advance carries voices forward by seconds, while Render
 * carries them forward by the samples it writes. Voices are reached through the ids the mixer
 * hands out, so state is read back with IsPlaying and Time. Each test builds its own mixers, and
 * the expected times leave a margin around a clip's end where rounding could otherwise decide the
 * result.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/core/log.h"

namespace nf {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Rounds the sample count to the nearest whole number, because a product just below a whole number
// would lose a sample if truncated. Sample 0 is always zero, so tests for sound look further into
// the buffer.
std::shared_ptr<const AudioClip> SineClip(double seconds, float amplitude = 0.8f) {
  std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * AudioClip::kSampleRate)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) /
                                                         AudioClip::kSampleRate));
  }
  return std::make_shared<const AudioClip>("sine", std::move(samples));
}

// The clip goes in before Play, since a voice without one does not start. Callers may drop the
// returned id; the voice goes on sounding in the mixer.
VoiceId PlayingVoice(AudioMixer& mixer, std::shared_ptr<const AudioClip> clip, bool loop = false) {
  const VoiceId voice = mixer.CreateVoice();
  mixer.SetClip(voice, std::move(clip));
  mixer.SetLoop(voice, loop);
  mixer.Play(voice);
  return voice;
}

void AdvanceFrames(AudioMixer& mixer, int frames) {
  for (int i = 0; i < frames; ++i) mixer.Advance(kFrame);
}

TEST(AudioMixer, ANonLoopingClipStopsPlayingOnceItsLengthHasPassedHeadless) {
  AudioMixer mixer;
  const VoiceId voice = PlayingVoice(mixer, SineClip(1.0));
  // 59 frames are 0.983 s of a one-second clip; the two further frames below make 1.017 s. A voice
  // that has run out reports time 0, not its length.
  AdvanceFrames(mixer, 59);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Time(voice), 59 * kFrame, 1e-9);
  AdvanceFrames(mixer, 2);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.Time(voice), 0.0);
}

TEST(AudioMixer, AHeldMixerIsSilentAndEveryVoiceKeepsItsPlace) {
  AudioMixer mixer;
  const VoiceId voice = PlayingVoice(mixer, SineClip(1.0));
  AdvanceFrames(mixer, 30);
  mixer.SetHeld(true);
  AdvanceFrames(mixer, 120);  // longer than the clip: it must not run out meanwhile
  // Filled with ones, so that zeros afterwards prove Render wrote silence instead of leaving the
  // buffer alone.
  std::vector<float> out(512, 1.0f);
  mixer.Render(out);
  EXPECT_EQ(out, std::vector<float>(512, 0.0f));
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Time(voice), 30 * kFrame, 1e-9);
  mixer.SetHeld(false);
  AdvanceFrames(mixer, 1);
  EXPECT_NEAR(mixer.Time(voice), 31 * kFrame, 1e-9);
  mixer.Render(out);
  EXPECT_NE(out[100], 0.0f);
}

TEST(AudioMixer, RenderingPastTheEndStopsAClipToo) {
  AudioMixer mixer;
  const VoiceId voice = PlayingVoice(mixer, SineClip(0.01));
  std::vector<float> out(300);
  // Takes 300 of the 441 samples. The second call gets the remaining 141, so index 200 lies in the
  // silent tail and must overwrite what the first call left there.
  mixer.Render(out);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Render(out);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  // 441 samples of clip, then silence.
  EXPECT_EQ(out[200], 0.0f);
}

TEST(AudioMixer, ALoopingClipKeepsPlayingAndWrapsItsTime) {
  AudioMixer mixer;
  const VoiceId voice = PlayingVoice(mixer, SineClip(0.5), true);
  // Seven steps make 2.1 s: four whole passes of 0.5 s and 0.1 s of the fifth. With looping off,
  // 0.45 s more reaches 0.55 s and ends the clip.
  for (int i = 0; i < 7; ++i) mixer.Advance(0.3);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Time(voice), 0.1, 1e-6);
  mixer.SetLoop(voice, false);
  mixer.Advance(0.45);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, PauseHoldsThePositionUntilUnPause) {
  AudioMixer mixer;
  const VoiceId voice = PlayingVoice(mixer, SineClip(1.0));
  mixer.Advance(0.25);
  mixer.Pause(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  // Five times the clip's length, so a pause that let time through would show. After resuming,
  // 0.25 + 0.7 = 0.95 s still plays and 1.05 s does not.
  mixer.Advance(5.0);
  std::vector<float> out(64);
  mixer.Render(out);
  EXPECT_NEAR(mixer.Time(voice), 0.25, 1e-9);
  EXPECT_EQ(out[10], 0.0f);

  mixer.UnPause(voice);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Advance(0.7);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Advance(0.1);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, PlayRestartsFromTheStartAndStopRewinds) {
  AudioMixer mixer;
  const VoiceId voice = PlayingVoice(mixer, SineClip(1.0));
  mixer.Advance(0.6);
  mixer.Play(voice);
  EXPECT_EQ(mixer.Time(voice), 0.0);
  // Without the rewind by Play, the two advances would add up to 1.2 s and the voice would have
  // ended.
  mixer.Advance(0.6);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  mixer.UnPause(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "UnPause only resumes a paused voice";
}

TEST(AudioMixer, PitchScalesHowFastAClipPlays) {
  AudioMixer mixer;
  const VoiceId fast = PlayingVoice(mixer, SineClip(1.0));
  mixer.SetPitch(fast, 2.0f);
  const VoiceId slow = PlayingVoice(mixer, SineClip(1.0));
  mixer.SetPitch(slow, 0.5f);
  // At pitch 2 the clip lasts 0.5 s, so 0.45 s is inside it and 0.55 s beyond.
  mixer.Advance(0.45);
  EXPECT_TRUE(mixer.IsPlaying(fast));
  mixer.Advance(0.1);
  EXPECT_FALSE(mixer.IsPlaying(fast));
  mixer.Advance(1.35);
  EXPECT_TRUE(mixer.IsPlaying(slow));
  mixer.Advance(0.1);
  EXPECT_FALSE(mixer.IsPlaying(slow));
}

TEST(AudioMixer, MasterVolumeScalesTheRenderedOutput) {
  const auto clip = SineClip(0.1);
  AudioMixer reference;
  const VoiceId referenceVoice = PlayingVoice(reference, clip);
  reference.SetVolume(referenceVoice, 0.5f);
  std::vector<float> expected(1024);
  reference.Render(expected);

  struct Case {
    float master;
    float scale;  // what the output should be, relative to master volume 1
  };
  // The last two cases lie outside 0 to 1 and are expected to act as 1 and 0.
  for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.1f, 0.1f}, Case{0.0f, 0.0f},
                        Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
    SCOPED_TRACE(c.master);
    AudioMixer mixer;
    const VoiceId voice = PlayingVoice(mixer, clip);
    mixer.SetVolume(voice, 0.5f);
    mixer.SetMasterVolume(c.master);
    std::vector<float> out(expected.size());
    mixer.Render(out);
    double peak = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      ASSERT_NEAR(out[i], expected[i] * c.scale, 1e-6) << "sample " << i;
      peak = std::max(peak, static_cast<double>(std::abs(out[i])));
    }
    // The clip's amplitude 0.8 times the voice volume 0.5 gives 0.4. The 1024 samples span about
    // ten cycles, enough to meet a crest.
    EXPECT_NEAR(peak, 0.4 * c.scale, 0.01);
  }
}

TEST(AudioMixer, VoicesAreMixedAndTheSumIsClipped) {
  AudioMixer mixer;
  const auto clip = std::make_shared<const AudioClip>("dc", std::vector<float>(100, 0.3f));
  for (int i = 0; i < 2; ++i) PlayingVoice(mixer, clip);
  std::vector<float> out(50);
  mixer.Render(out);
  EXPECT_NEAR(out[20], 0.6f, 1e-6);
  for (int i = 0; i < 3; ++i) PlayingVoice(mixer, clip);
  // Five voices at 0.3 sum to 1.5, which is limited to 1. The first two are on samples 50 to 99 of
  // their 100 here, so they still count.
  mixer.Render(out);
  EXPECT_EQ(out[20], 1.0f);
}

TEST(AudioMixer, OneShotsFreeThemselvesAndStaleIdsSteerNothing) {
  AudioMixer mixer;
  const VoiceId shot = mixer.PlayOneShot(SineClip(0.1), 1.0f);
  EXPECT_TRUE(mixer.IsPlaying(shot));
  mixer.Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(shot));

  // The freed slot is reused; the old id must not reach the new voice.
  const VoiceId next = PlayingVoice(mixer, SineClip(1.0));
  // Both ids share an index, so the index alone cannot tell the old voice from the new one.
  EXPECT_EQ(next.index, shot.index);
  mixer.Stop(shot);
  mixer.ReleaseVoice(shot);
  EXPECT_TRUE(mixer.IsPlaying(next));
  EXPECT_FALSE(mixer.IsPlaying(VoiceId{}));

  mixer.ReleaseVoice(next);
  EXPECT_FALSE(mixer.IsPlaying(next));
}

TEST(AudioMixer, AVoiceWithoutAClipNeverPlays) {
  AudioMixer mixer;
  const VoiceId voice = mixer.CreateVoice();
  mixer.Play(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  mixer.SetClip(voice, std::make_shared<const AudioClip>());
  mixer.Play(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "an empty clip has already played to its end";
}

TEST(AudioMixer, AMissingDeviceLogsOneInformationLineAndTheMixerKeepsTime) {
  ::setenv("SDL_AUDIODRIVER", "nightfort-test-no-such-driver", 1);
  // Capture has to begin before OpenDevice, or the line it logs would be missed.
  Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  AudioMixer mixer;
  EXPECT_FALSE(mixer.OpenDevice(log));
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(mixer.hasDevice());
  const std::vector<LogLine> lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Info) << "a machine without sound is no error of the game";
  EXPECT_NE(lines[0].text.find("audio"), std::string::npos) << lines[0].text;

  const VoiceId voice = PlayingVoice(mixer, SineClip(0.5));
  AdvanceFrames(mixer, 29);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  AdvanceFrames(mixer, 2);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
}  // namespace nf
