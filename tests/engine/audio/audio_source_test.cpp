// Audio sources in a headless world: keeping time without a device, the listener's
// volume, clips named by scene data, and voices that follow their objects.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/audio/wav_file.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Half a second of tone, cut to exactly that length.
constexpr const char* kToneRecipe =
    R"({"length": 0.5, "layers": [{"tone": "sine", "frequency": 440, "duration": 0.5}]})";

// Gives each test a world with the audio types, an AudioSystem and a half-second tone on disk. The
// world owns the system and the audio pointer only borrows it. Nothing opens a device, so sound is
// observed through voice state or by rendering from the mixer directly.
class AudioSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types are registered before any scene loads, because scene text refers to AudioSource by
    // name.
    RegisterAudioTypes(world.types());
    audio = &world.AddSystem(std::make_unique<AudioSystem>(world));
    test.assets().Write("audio/tone.json", kToneRecipe);
  }

  // A scene of one object "Speaker" with an AudioSource of these fields.
  AudioSource& LoadSpeaker(const std::string& fields) {
    // The fields are pasted in as raw JSON after a comma, so they must hold at least one member
    // and bring their own quotes.
    Status loaded = test.LoadSceneText(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", )" +
                                       fields + "}]}]}");
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    GameObject* speaker = world.Find("Speaker");
    EXPECT_NE(speaker, nullptr);
    return *speaker->GetComponent<AudioSource>();
  }

  // A WAV file of one second at a constant level.
  void WriteLevelWav(const std::string& relative, float level) {
    // The folder is made first, since opening a file for writing does not create its parent
    // directories.
    std::filesystem::create_directories((test.assets().path() / relative).parent_path());
    Status written = WriteWavFile(test.assets().path() / relative,
                                  AudioClip("level", std::vector<float>(AudioClip::kSampleRate, level)));
    ASSERT_TRUE(written.ok()) << written.message();
  }

  // The loudest sample of the mixer's next 256.
  float Peak() {
    // Rendering moves the voices on by 256 samples, so each call hears the next stretch. With a
    // looping clip of constant level the answer stays the same from call to call.
    std::vector<float> out(256);
    audio->mixer().Render(out);
    float peak = 0.0f;
    for (float sample : out) peak = std::max(peak, std::abs(sample));
    return peak;
  }

  // Must stay above the world reference, which is bound from it: members are initialized in the
  // order they are declared.
  TestWorld test;
  World& world = test.world();
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSources, APlayingClipStopsOnceItsLengthHasPassedHeadlessWhateverTheTimeScale) {
  AudioSource& source = LoadSpeaker(R"("clip": "audio/tone.json")");
  ASSERT_NEAR(source.clip.length(), 0.5, 1e-6);
  ASSERT_TRUE(source.isPlaying()) << "playOnAwake plays as the scene wakes";
  // Sound keeps real time: a frozen game does not hold it.
  world.time().timeScale = 0.0f;
  // 0.45 s is short of the half-second clip, and the 0.1 s that follows takes it to 0.55 s.
  test.StepSeconds(0.45);
  EXPECT_TRUE(source.isPlaying());
  test.StepSeconds(0.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSources, ALoopingClipPlaysOnUntilStoppedAndAPausedOneHoldsItsPlace) {
  AudioSource& source = LoadSpeaker(R"("clip": "audio/tone.json", "loop": true)");
  // Three passes of the half-second tone and 0.1 s of the fourth, so the pause below holds a place
  // other than the start.
  test.StepSeconds(1.6);
  EXPECT_TRUE(source.isPlaying());

  source.Pause();
  const double heldAt = source.time();
  test.StepSeconds(1.0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), heldAt);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0);
}

TEST_F(AudioSources, FieldsChangedByCodeReachTheVoiceByTheEndOfTheFrame) {
  AudioSource& source = LoadSpeaker(R"("clip": "audio/tone.json", "playOnAwake": false)");
  EXPECT_FALSE(source.isPlaying());
  // The tone now lasts 0.25 s, which falls between the checks at 0.2 s and 0.3 s.
  source.pitch = 2.0f;  // twice as fast: half the time
  source.Play();
  test.StepSeconds(0.2);
  EXPECT_TRUE(source.isPlaying());
  test.StepSeconds(0.1);
  EXPECT_FALSE(source.isPlaying());

  source.Play();
  source.loop = true;
  // Four times the 0.25 s the tone takes at this pitch, so only a voice that learned of the loop
  // can still be playing.
  test.StepSeconds(1.0);
  EXPECT_TRUE(source.isPlaying()) << "loop set after Play reaches the voice at the frame's end";

  source.Pause();
  // Ends a frame while the source is paused and still looping. The loop is then cleared with no
  // frame before UnPause, so the voice has to pick the change up after that.
  test.Step();
  source.loop = false;
  source.UnPause();
  test.StepSeconds(1.0);
  EXPECT_FALSE(source.isPlaying()) << "a change made while paused reaches the voice when it resumes";
}

TEST_F(AudioSources, TheMasterVolumeScalesTheOutput) {
  WriteLevelWav("audio/level.wav", 0.5f);
  AudioSource& source = LoadSpeaker(R"("clip": "audio/level.wav", "loop": true)");
  // The expected peak is the file's level 0.5 times the master volume, held to 0–1, times the
  // source volume: 0.5 × 0.5 × 0.5 = 0.125 in the fourth case.
  struct Case {
    float master;
    float sourceVolume;
    float expectedPeak;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.25f}, {0.0f, 1.0f, 0.0f},
      {0.5f, 0.5f, 0.125f}, {2.0f, 1.0f, 0.5f},  // the master volume stays within 0–1
  };
  for (const Case& c : cases) {
    audio->SetMasterVolume(c.master);
    source.volume = c.sourceVolume;
    // The source's volume is a plain field, so a frame has to pass before the voice follows it.
    test.Step();
    EXPECT_NEAR(Peak(), c.expectedPeak, 1e-3) << "master " << c.master << ", source " << c.sourceVolume;
  }
  // The last case set 2, so this shows that the stored value is limited too, not just the output.
  EXPECT_EQ(audio->masterVolume(), 1.0f);
}

TEST_F(AudioSources, DeactivatingOrRemovingASourceSilencesItAndCopiesPlayOnVoicesOfTheirOwn) {
  WriteLevelWav("audio/level.wav", 0.25f);
  AudioSource& original = LoadSpeaker(R"("clip": "audio/level.wav", "loop": true)");
  AudioSource& copy = world.Instantiate(original, Vector3(0.0f), IdentityRotation());
  test.Step();
  ASSERT_TRUE(copy.isPlaying());
  EXPECT_NEAR(Peak(), 0.5f, 1e-3) << "two voices";

  copy.Stop();
  EXPECT_TRUE(original.isPlaying()) << "stopping the copy leaves the original alone";
  copy.Play();
  original.PlayOneShot(original.clip, 1.0f);
  // Three voices at 0.25: the original's loop, its one-shot and the restarted copy. A one-shot
  // adds to the source's own voice and does not replace it.
  EXPECT_NEAR(Peak(), 0.75f, 1e-3);

  // Takes effect at once: no frame passes before the checks, and only the copy's 0.25 is left.
  original.gameObject().SetActive(false);
  EXPECT_FALSE(original.isPlaying());
  EXPECT_NEAR(Peak(), 0.25f, 1e-3) << "the original's one-shot stops with it";

  world.Destroy(copy.gameObject());
  // Destroy is followed by a frame before the output is measured. The original is still inactive,
  // so nothing else sounds.
  test.Step();
  EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(AudioSources, AClipNamedTwiceIsLoadedOnceForTheWorld) {
  ASSERT_TRUE(test.LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "AudioSource", "clip": "audio/tone.json"}]},
    {"name": "B", "components": [{"type": "AudioSource", "clip": "audio/tone.json"}]}]})"));
  Result<AudioClipRef> byCode = audio->LoadClip("audio/tone.json");
  ASSERT_TRUE(byCode.ok()) << byCode.message();
  // Compares the clip pointers, not their samples: two separate loads of the same file would sound
  // alike but fail here.
  EXPECT_EQ(world.Find("A")->GetComponent<AudioSource>()->clip.clip, byCode->clip);
  EXPECT_EQ(world.Find("B")->GetComponent<AudioSource>()->clip.clip, byCode->clip);
  EXPECT_EQ(audio->clips().size(), 1u);
}

TEST_F(AudioSources, ASceneNamingAClipThatCannotLoadFailsWithTheFileAndFieldNamed) {
  test.assets().Write("audio/broken.json", R"({"layers": [)");
  test.assets().Write("audio/typo.json", R"({"layers": [{"tone": "sine", "frequency": 440, "durration": 1}]})");
  struct Case {
    const char* clip;
    const char* named;  // what the message must name besides the field
  };
  // The clip values are raw JSON with their own quotes, which lets the last case put a number
  // where a path belongs. SetUp writes audio/tone.json, so the doubled slash is refused for its
  // spelling and not because the file is absent.
  const Case cases[] = {
      {R"("audio/missing.wav")", "audio/missing.wav"},
      {R"("audio/broken.json")", "audio/broken.json"},
      {R"("audio/typo.json")", "typo.json: layers[0].duration"},
      {R"("../outside.wav")", "../outside.wav"},
      {R"("/etc/tone.wav")", "/etc/tone.wav"},
      {R"("audio//tone.json")", "audio//tone.json"},
      {"12", "a clip path"},
  };
  for (const Case& c : cases) {
    Status loaded = test.LoadSceneText(std::string(R"({"objects": [{"name": "Speaker", "components": [)"
                                                   R"({"type": "AudioSource", "clip": )") +
                                       c.clip + "}]}]}");
    ASSERT_FALSE(loaded.ok()) << c.clip;
    // Every failure has to name the scene file, the component's field and the cause, so that a bad
    // path can be traced from the message alone.
    EXPECT_NE(loaded.message().find("scenes/test.json"), std::string::npos) << loaded.message();
    EXPECT_NE(loaded.message().find("AudioSource.clip"), std::string::npos) << loaded.message();
    EXPECT_NE(loaded.message().find(c.named), std::string::npos) << loaded.message();
  }
  test.Step();
  EXPECT_EQ(world.Find("Speaker"), nullptr) << "a failed load leaves no object behind";
}

TEST_F(AudioSources, MusicAndEffectsAnswerToTheirOwnVolumesUnderTheMaster) {
  // Group 1 puts this source under the music volume. The effect below keeps its default group,
  // which that volume does not touch.
  AudioSource& music = LoadSpeaker(R"("clip": "audio/tone.json", "loop": true, "group": 1, "playOnAwake": false)");
  GameObject& other = world.CreateGameObject("Effect");
  AudioSource& effect = other.AddComponent<AudioSource>();
  effect.clip = music.clip;
  effect.loop = true;
  audio->mixer().SetGroupVolume(SoundGroup::Music, 0);
  music.Play();
  test.Step();
  // At 440 Hz, 256 samples span about two and a half cycles, so a sounding tone is sure to show a
  // positive crest and the plain maximum is enough.
  std::vector<float> out(256);
  audio->mixer().Render(out);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f) << "the music is silenced";
  effect.Play();
  test.Step();
  audio->mixer().Render(out);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.1f) << "the effects still sound";
}

TEST_F(AudioSources, ACaptionedSoundHandsItsCaptionOverEachTimeItStarts) {
  AudioSource& howl = LoadSpeaker(R"("clip": "audio/tone.json", "caption": "[A wolf howls]", "playOnAwake": false)");
  howl.Play();
  howl.PlayOneShot(howl.clip);
  // No frame has passed: both Play and PlayOneShot hand the caption over as they are called.
  ASSERT_EQ(audio->captions().size(), 2u);
  EXPECT_EQ(audio->captions().back().text, "[A wolf howls]");
  EXPECT_EQ(audio->captions().back().number, 2u);
  // Two starts and forty more make number 42. The list stays at its limit with the newest at the
  // back while the numbers keep counting, so the number, not the list's size, tells a new caption
  // from an old one.
  for (int i = 0; i < 40; ++i) howl.Play();
  EXPECT_EQ(audio->captions().size(), AudioSystem::kKeptCaptions);
  EXPECT_EQ(audio->captions().back().number, 42u);
}

}  // namespace
}  // namespace nf::testing
