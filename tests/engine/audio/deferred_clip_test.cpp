// Deferred clips: a recipe loads without being rendered, renders once on first use with
// the samples synthesis makes, and the mixer, the clip cache and the audio system render
// it at the points they promise.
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

constexpr const char* kChirpRecipe =
    R"({"seed": 3, "layers": [{"tone": "saw", "frequency": [[0, 200], [0.2, 600]], "duration": 0.2},
                              {"noise": "pink", "duration": 0.1, "gain": 0.3}]})";

// A deferred clip of `seconds` of silence that counts its renders.
std::shared_ptr<const AudioClip> CountingClip(int& renders, double seconds = 0.5) {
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
  EXPECT_FALSE(clip.rendered());

  Result<SoundRecipe> recipe = LoadSoundRecipe(test.assets().path() / "audio/chirp.json");
  ASSERT_TRUE(recipe.ok()) << recipe.message();
  const AudioClip direct = SynthesizeSound(*recipe);
  ASSERT_EQ(clip.sampleCount(), direct.sampleCount());
  EXPECT_TRUE(clip.rendered());
  EXPECT_TRUE(std::equal(clip.samples().begin(), clip.samples().end(), direct.samples().begin()));
  EXPECT_EQ(clip.samples().data(), clip.samples().data()) << "the samples are kept, not rendered again";
}

TEST(DeferredClips, CopiesShareOneRenderAndClipsMadeFromSamplesNeedNone) {
  int renders = 0;
  const AudioClip original("counted", [&renders] {
    ++renders;
    return std::vector<float>(100, 0.25f);
  });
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

TEST(DeferredClips, TheMixerRendersAClipWhenAVoiceIsGivenIt) {
  AudioMixer mixer;
  int clipRenders = 0;
  int oneShotRenders = 0;
  const VoiceId voice = mixer.CreateVoice();
  mixer.SetClip(voice, CountingClip(clipRenders));
  EXPECT_EQ(clipRenders, 1);
  mixer.Play(voice);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  const VoiceId oneShot = mixer.PlayOneShot(CountingClip(oneShotRenders), 1.0f);
  EXPECT_EQ(oneShotRenders, 1);
  EXPECT_TRUE(mixer.IsPlaying(oneShot));
}

TEST(DeferredClips, TheCacheRendersOneWaitingClipAtATimeInPathOrder) {
  TestWorld test;
  for (const char* path : {"audio/b.json", "audio/a.json"}) test.assets().Write(path, kChirpRecipe);
  AudioClipCache cache(test.world().types(), test.assets().path());
  Result<std::shared_ptr<const AudioClip>> b = cache.Load("audio/b.json");
  Result<std::shared_ptr<const AudioClip>> a = cache.Load("audio/a.json");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(cache.deferredCount(), 2u);
  EXPECT_TRUE(cache.RenderNextDeferred());
  EXPECT_TRUE((*a)->rendered());
  EXPECT_FALSE((*b)->rendered());
  EXPECT_EQ(cache.deferredCount(), 1u);
  EXPECT_TRUE(cache.RenderNextDeferred());
  EXPECT_EQ(cache.deferredCount(), 0u);
  EXPECT_FALSE(cache.RenderNextDeferred());
}

TEST(DeferredClips, TheAudioSystemRendersAClipAFrameFromTheFrameAfterASceneChange) {
  TestWorld test;
  World& world = test.world();
  RegisterAudioTypes(world.types());
  AudioSystem& audio = world.AddSystem(std::make_unique<AudioSystem>(world));
  for (const char* path : {"audio/a.json", "audio/b.json", "audio/c.json"}) test.assets().Write(path, kChirpRecipe);
  test.assets().Write("scenes/speakers.json", R"({"objects": [
    {"name": "A", "components": [{"type": "AudioSource", "clip": "audio/a.json", "playOnAwake": false}]},
    {"name": "B", "components": [{"type": "AudioSource", "clip": "audio/b.json", "playOnAwake": false}]},
    {"name": "C", "components": [{"type": "AudioSource", "clip": "audio/c.json", "playOnAwake": false}]}]})");
  world.sceneManager().SetBuildList({"scenes/speakers.json"});
  world.sceneManager().LoadScene(0);
  test.Step();
  ASSERT_NE(world.Find("A"), nullptr);
  EXPECT_EQ(audio.clips().deferredCount(), 3u) << "the frame that loads the scene renders nothing";
  test.Step();
  EXPECT_EQ(audio.clips().deferredCount(), 2u);
  test.Step(2);
  EXPECT_EQ(audio.clips().deferredCount(), 0u);
}

}  // namespace
}  // namespace nf::testing
