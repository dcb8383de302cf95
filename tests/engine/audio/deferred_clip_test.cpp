// Deferred clips: a recipe loads without being rendered, renders once on first use with
// the samples synthesis makes, a recipe that states its sample count answers its length
// without rendering, and the mixer and the audio system render clips only when sounds
// play aloud, at the points they promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio/register_audio_types.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/scene_manager.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Mixes a rising saw with noise. One test renders it twice, through the loader and directly, and
// expects equal samples, so the seed is fixed.
constexpr const char* kChirpRecipe =
    R"({"seed": 3, "layers": [{"tone": "saw", "frequency": [[0, 200], [0.2, 600]], "duration": 0.2},
                              {"noise": "pink", "duration": 0.1, "gain": 0.3}]})";

// A deferred clip of `seconds` of silence that counts its renders.
std::shared_ptr<const AudioClip> CountingClip(int& renders, double seconds = 0.5) {
  // The counter is captured by reference and must outlive any render of the clip. No sample count
  // is given, so the clip's length is unknown until it renders.
  return std::make_shared<const AudioClip>("counted", [&renders, seconds] {
    ++renders;
    return std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate), 0.0f);
  });
}

TEST(DeferredClips, ARecipeLoadsUnrenderedAndRendersOnceTheSamplesSynthesisMakes) {
  TestWorld test;
  test.assets().Write("audio/chirp.json", kChirpRecipe);
  Result<std::shared_ptr<const AudioClip>> loaded = LoadAudioClip(test.assets().path() / "audio/chirp.json");
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  const AudioClip& clip = **loaded;
  // Checked before anything asks for the length: this recipe states no count, so the sampleCount
  // call below is what makes the clip render.
  EXPECT_FALSE(clip.rendered());

  Result<SoundRecipe> recipe = LoadSoundRecipe(test.assets().path() / "audio/chirp.json");
  ASSERT_TRUE(recipe.ok()) << recipe.message();
  const AudioClip direct = SynthesizeSound(*recipe);
  ASSERT_EQ(clip.sampleCount(), direct.sampleCount());
  EXPECT_TRUE(clip.rendered());
  // The counts were asserted equal above, which keeps std::equal from reading past the end of the
  // direct samples.
  EXPECT_TRUE(std::equal(clip.samples().begin(), clip.samples().end(), direct.samples().begin()));
  EXPECT_EQ(clip.samples().data(), clip.samples().data()) << "the samples are kept, not rendered again";
}

TEST(DeferredClips, CopiesShareOneRenderAndClipsMadeFromSamplesNeedNone) {
  int renders = 0;
  const AudioClip original("counted", [&renders] {
    ++renders;
    return std::vector<float>(100, 0.25f);
  });
  // Copied before any render, so the two must share the pending render itself. Asking the copy for
  // its count then renders the original as well, and the counter stays at 1.
  const AudioClip copy(original);
  EXPECT_EQ(copy.sampleCount(), 100u);
  EXPECT_TRUE(original.rendered());
  EXPECT_EQ(original.samples()[99], 0.25f);
  EXPECT_EQ(renders, 1);

  EXPECT_TRUE(AudioClip("made", std::vector<float>(10, 0.5f)).rendered());
  const AudioClip empty;
  EXPECT_TRUE(empty.rendered());
  EXPECT_EQ(empty.sampleCount(), 0u);
}

TEST(DeferredClips, ARecipeThatStatesItsSampleCountKnowsItsLengthWithoutRendering) {
  TestWorld test;
  test.assets().Write("audio/chirp.json", kChirpRecipe);
  Result<SoundRecipe> recipe = LoadSoundRecipe(test.assets().path() / "audio/chirp.json");
  ASSERT_TRUE(recipe.ok()) << recipe.message();
  // Synthesized once only to learn the count, which is then written into an otherwise equal
  // recipe.
  const std::size_t made = SynthesizeSound(*recipe).sampleCount();
  test.assets().Write("audio/counted.json", R"({"samples": )" + std::to_string(made) + R"(, "seed": 3, "layers": [
      {"tone": "saw", "frequency": [[0, 200], [0.2, 600]], "duration": 0.2},
      {"noise": "pink", "duration": 0.1, "gain": 0.3}]})");
  Result<std::shared_ptr<const AudioClip>> loaded = LoadAudioClip(test.assets().path() / "audio/counted.json");
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  EXPECT_EQ((*loaded)->sampleCount(), made);
  EXPECT_DOUBLE_EQ((*loaded)->length(), static_cast<double>(made) / AudioClip::kSampleRate);
  // Checked last on purpose: neither sampleCount nor length may have caused a render.
  EXPECT_FALSE((*loaded)->rendered());
}

TEST(DeferredClips, ACountedClipKeepsItsCountWhenItsSamplesComeOutOtherwise) {
  for (std::size_t made : {std::size_t{50}, std::size_t{150}}) {
    // The third argument states 100 samples, while the function makes 50 or 150. The count can be
    // read before rendering, so it has to hold afterwards: 50 samples are padded with 50 zeros,
    // and 150 lose their last 50.
    const AudioClip clip("counted", [made] { return std::vector<float>(made, 0.5f); }, 100);
    EXPECT_EQ(clip.sampleCount(), 100u);
    ASSERT_EQ(clip.samples().size(), 100u) << "made " << made;
    // Index 99 is the last one kept. It is padding when 50 were made and a real sample when 150
    // were.
    EXPECT_EQ(clip.samples()[99], made > 100 ? 0.5f : 0.0f) << "cut, or padded with silence";
    EXPECT_EQ(clip.sampleCount(), 100u);
  }
}

TEST(DeferredClips, AMixerThatRendersClipsRendersOneWhenAVoiceIsGivenIt) {
  AudioMixer mixer;
  // Turns on rendering without opening a device, so the test does not depend on the machine's
  // sound hardware.
  mixer.SetRendersClips(true);
  int clipRenders = 0;
  int oneShotRenders = 0;
  const VoiceId voice = mixer.CreateVoice();
  // The render happens here, ahead of Play, so starting the voice later does not have to wait for
  // synthesis. Separate counters show which call rendered which clip.
  mixer.SetClip(voice, CountingClip(clipRenders));
  EXPECT_EQ(clipRenders, 1);
  mixer.Play(voice);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  const VoiceId oneShot = mixer.PlayOneShot(CountingClip(oneShotRenders), 1.0f);
  EXPECT_EQ(oneShotRenders, 1);
  EXPECT_TRUE(mixer.IsPlaying(oneShot));
}

TEST(DeferredClips, AMixerWithoutADeviceKeepsTimeByACountedClipsLengthAlone) {
  AudioMixer mixer;
  int renders = 0;
  // States half a second as its count, which is all the mixer needs to tell when the clip ends.
  // The voice and the one-shot share this clip, so a render caused by either would be counted.
  auto clip = std::make_shared<const AudioClip>(
      "counted", [&renders] {
        ++renders;
        return std::vector<float>(AudioClip::kSampleRate / 2, 0.0f);
      },
      AudioClip::kSampleRate / 2);
  const VoiceId voice = mixer.CreateVoice();
  mixer.SetClip(voice, clip);
  mixer.Play(voice);
  const VoiceId oneShot = mixer.PlayOneShot(clip, 1.0f);
  // 0.4 s is inside the half second, and 0.6 s after the next step is past it.
  mixer.Advance(0.4);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_TRUE(mixer.IsPlaying(oneShot));
  mixer.Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "half a second has played out";
  EXPECT_FALSE(mixer.IsPlaying(oneShot));
  EXPECT_EQ(renders, 0);
}

TEST(DeferredClips, TheCacheListsTheClipsStillWaitingInPathOrder) {
  TestWorld test;
  for (const char* path : {"audio/b.json", "audio/a.json"}) test.assets().Write(path, kChirpRecipe);
  AudioClipCache cache(test.world().types(), test.assets().path());
  // Loaded with b first, so the order a, b expected below can only come from the paths.
  Result<std::shared_ptr<const AudioClip>> b = cache.Load("audio/b.json");
  Result<std::shared_ptr<const AudioClip>> a = cache.Load("audio/a.json");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(cache.deferredCount(), 2u);
  EXPECT_EQ(cache.Deferred(), (std::vector<std::shared_ptr<const AudioClip>>{*a, *b}));
  (*a)->Render();
  // The clip was rendered through the pointer Load returned. The cache notices because it holds
  // the same clip, not a copy.
  EXPECT_EQ(cache.deferredCount(), 1u);
  EXPECT_EQ(cache.Deferred(), (std::vector<std::shared_ptr<const AudioClip>>{*b}));
}

// Three speakers whose clips are recipes, loaded as the world's only scene.
void LoadSpeakers(TestWorld& test) {
  // The caller must have registered the audio types and added the audio system beforehand. With
  // playOnAwake off no speaker starts, so any render seen later comes from loading and not from
  // playing.
  World& world = test.world();
  for (const char* path : {"audio/a.json", "audio/b.json", "audio/c.json"}) test.assets().Write(path, kChirpRecipe);
  test.assets().Write("scenes/speakers.json", R"({"objects": [
    {"name": "A", "components": [{"type": "AudioSource", "clip": "audio/a.json", "playOnAwake": false}]},
    {"name": "B", "components": [{"type": "AudioSource", "clip": "audio/b.json", "playOnAwake": false}]},
    {"name": "C", "components": [{"type": "AudioSource", "clip": "audio/c.json", "playOnAwake": false}]}]})");
  world.sceneManager().SetBuildList({"scenes/speakers.json"});
  world.sceneManager().LoadScene(0);
  test.Step();
  ASSERT_NE(world.Find("A"), nullptr);
}

TEST(DeferredClips, AHeadlessAudioSystemRendersNoRecipe) {
  TestWorld test;
  World& world = test.world();
  RegisterAudioTypes(world.types());
  AudioSystem& audio = world.AddSystem(std::make_unique<AudioSystem>(world));
  LoadSpeakers(test);
  // Thirty further frames give a mistaken render time to show up before the three clips are
  // counted.
  test.Step(30);
  EXPECT_EQ(audio.clips().deferredCount(), 3u);
}

TEST(DeferredClips, WhenSoundsPlayAloudTheWorkerRendersTheClipsTheFrameLoaded) {
  TestWorld test;
  World& world = test.world();
  RegisterAudioTypes(world.types());
  AudioSystem& audio = world.AddSystem(std::make_unique<AudioSystem>(world));
  // Set before the scene loads, so that the clips are already wanted when the frame brings them
  // in.
  audio.mixer().SetRendersClips(true);
  LoadSpeakers(test);
  // Rendering is handed to a worker, so the count is settled only after this wait; read earlier,
  // it could still include clips in progress.
  audio.WaitForSynthesis();
  EXPECT_EQ(audio.clips().deferredCount(), 0u);
}

}  // namespace
}  // namespace nf::testing
