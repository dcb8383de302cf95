// The game's settings: each one stored under its key, applied to the engine at once and
// on the next start, and reset; stored values of another type or out of range read as
// their defaults with one information line each.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "framework/input_bindings.h"
#include "framework/look_settings.h"
#include "settings/game_settings.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// One start of the game: a world with the engine systems the settings reach, over the
// profile file of `folder`.
struct Start {
  // The profile is attached and the systems added before ApplySettings, which reads from the one
  // and writes to the others. A failed open is reported with EXPECT because ASSERT returns from
  // its function, which a constructor does not allow. Only this call passes the log, so lines
  // about bad stored values come from here, and later ApplySettings calls in the tests pass none.
  explicit Start(const TempDirectory& folder) {
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(folder.path() / "profile.sqlite3", test.log());
    EXPECT_TRUE(opened.ok()) << opened.message();
    prefs = std::move(*opened);
    world().SetPrefs(prefs.get());
    world().AddSystem(std::make_unique<AudioSystem>(world()));
    world().AddSystem(std::make_unique<EffectsSystem>());
    world().AddSystem(std::make_unique<RenderSystem>(world()));
    ApplySettings(world(), &test.log());
  }
  // prefs is destroyed before the world, being declared after it, so the world must let go of it
  // first.
  ~Start() { world().SetPrefs(nullptr); }
  World& world() { return test.world(); }
  AudioMixer& mixer() { return world().GetSystem<AudioSystem>()->mixer(); }
  RenderQuality& quality() { return world().GetSystem<RenderSystem>()->quality; }
  // Counts lines, not mentions: each comparison adds 0 or 1, so a line that names the key twice
  // still counts once.
  int InfoLinesNaming(std::string_view key) {
    int n = 0;
    for (const LogLine& line : test.log().Captured()) n += line.text.find(key) != std::string::npos;
    return n;
  }

  // Declared before prefs so that the store, which was opened with this world's log, is gone
  // before the log is.
  TestWorld test;
  std::unique_ptr<PlayerPrefs> prefs;
};

// What the engine holds for a setting once it is applied.
using Applied = std::function<float(Start&)>;

// One setting with a value to choose and a way to read the result back. Switches and whole numbers
// are read as floats too, so one test body can compare them all.
struct SettingCase {
  std::string_view key;
  // If it equalled the default, a setting that was never applied would still pass; the test
  // asserts the difference first.
  float chosen;  // a value other than the default
  Applied applied;
};

// The look settings are read back through LookSettings::Load and subtitles through ReadSetting,
// both straight from the profile. The rest are read from where ApplySettings puts them: the
// renderer, the application or the mixer.
std::vector<SettingCase> Cases() {
  namespace k = settings_keys;
  using L = LookSettings;
  return {
      {L::kSensitivityKey, 2.5f, [](Start& s) { return LookSettings::Load(*s.prefs).sensitivity; }},
      {L::kTouchSensitivityKey, 0.5f, [](Start& s) { return LookSettings::Load(*s.prefs).touchSensitivity; }},
      {L::kInvertKey, 1, [](Start& s) { return LookSettings::Load(*s.prefs).invert ? 1.0f : 0.0f; }},
      {L::kFieldOfViewKey, 85, [](Start& s) { return LookSettings::Load(*s.prefs).fieldOfView; }},
      {k::kBrightness, 1.4f, [](Start& s) { return s.quality().gamma; }},
      {k::kQuality, 0, [](Start& s) { return static_cast<float>(s.world().application().qualityLevel); }},
      {k::kFrameRateCap, 0, [](Start& s) { return static_cast<float>(s.world().application().frameRateCap); }},
      {k::kVsync, 0, [](Start& s) { return s.world().application().vsync ? 1.0f : 0.0f; }},
      {k::kMusicVolume, 0.3f, [](Start& s) { return s.mixer().groupVolume(SoundGroup::Music); }},
      {k::kEffectsVolume, 0.6f, [](Start& s) { return s.mixer().groupVolume(SoundGroup::Effects); }},
      {k::kSubtitles, 1, [](Start& s) { return ReadSetting(*s.prefs, *FindSetting(k::kSubtitles)); }},
  };
}

// Fails when a setting is defined without a case here, so the round trip below cannot silently
// miss it. It compares only the counts, not the keys.
TEST(GameSettings, EveryScreenSettingHasACase) { EXPECT_EQ(Cases().size(), SettingDefinitions().size()); }

// Two starts share one folder, each in its own scope, so the first has closed its profile before
// the second opens it. Brightness, for example, reads its default, then 1.4 once written and
// applied, 1.4 again in the second start with no further write, and its default after the reset.
TEST(GameSettings, EachSettingIsStoredAppliedAtOnceAndOnTheNextStartAndReset) {
  for (const SettingCase& c : Cases()) {
    SCOPED_TRACE(c.key);
    const SettingDefinition& setting = *FindSetting(c.key);
    ASSERT_NE(c.chosen, setting.defaultValue);
    TempDirectory folder;
    {
      Start first(folder);
      EXPECT_FLOAT_EQ(c.applied(first), setting.defaultValue) << "a fresh profile holds the default";
      WriteSetting(*first.prefs, setting, c.chosen);
      ApplySettings(first.world());
      EXPECT_FLOAT_EQ(c.applied(first), c.chosen) << "applied at once";
      // The second start reads the file, so the value must be committed before the first one ends.
      ASSERT_TRUE(first.prefs->Commit());
    }
    {
      Start next(folder);
      EXPECT_FLOAT_EQ(ReadSetting(*next.prefs, setting), c.chosen);
      EXPECT_FLOAT_EQ(c.applied(next), c.chosen) << "applied on the next start";
      ResetAllSettings(*next.prefs);
      ApplySettings(next.world());
      // A reset removes the key instead of storing the default, so the setting counts as never
      // chosen.
      EXPECT_FALSE(next.prefs->HasKey(c.key));
      EXPECT_FLOAT_EQ(c.applied(next), setting.defaultValue) << "reset";
    }
  }
}

TEST(GameSettings, TheMasterVolumeStaysItsOwnAndTheGroupsApplyUnderIt) {
  TempDirectory folder;
  Start start(folder);
  // The stored volume and the mixer's master are both set by hand here, as they are not among the
  // settings under test. Neither the reset nor the later ApplySettings may move them from 0.5.
  start.prefs->SetFloat("Volume", 0.5f);
  start.mixer().SetMasterVolume(0.5f);
  WriteSetting(*start.prefs, *FindSetting(settings_keys::kMusicVolume), 0.2f);
  ResetAllSettings(*start.prefs);
  EXPECT_FLOAT_EQ(start.prefs->GetFloat("Volume", 1), 0.5f) << "reset all leaves the main menu's volume";
  ApplySettings(start.world());
  EXPECT_FLOAT_EQ(start.mixer().masterVolume(), 0.5f);
}

TEST(GameSettings, AStoredValueOfAnotherTypeOrOutOfRangeReadsAsItsDefaultWithOneLine) {
  namespace k = settings_keys;
  // The cases fail in different ways: 7 is no quality level and 45 is not an offered frame rate,
  // while "yes" and "fast" are strings where numbers belong. The music volume of 1 is in range and
  // refused only for being stored as an integer. Its default is also 1, so there the information
  // line is what shows the refusal.
  const struct {
    std::string_view key;
    std::function<void(PlayerPrefs&)> store;
  } cases[] = {
      {k::kQuality, [](PlayerPrefs& p) { p.SetInt(k::kQuality, 7); }},
      {k::kFrameRateCap, [](PlayerPrefs& p) { p.SetInt(k::kFrameRateCap, 45); }},
      {k::kVsync, [](PlayerPrefs& p) { p.SetString(k::kVsync, "yes"); }},
      {k::kBrightness, [](PlayerPrefs& p) { p.SetFloat(k::kBrightness, 9); }},
      {k::kMusicVolume, [](PlayerPrefs& p) { p.SetInt(k::kMusicVolume, 1); }},
      {LookSettings::kFieldOfViewKey, [](PlayerPrefs& p) { p.SetFloat(LookSettings::kFieldOfViewKey, 300); }},
      {LookSettings::kSensitivityKey, [](PlayerPrefs& p) { p.SetString(LookSettings::kSensitivityKey, "fast"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TempDirectory folder;
    {
      // The bad value is stored by a start of its own, so the next one meets it on opening and its
      // log holds only its own lines.
      Start first(folder);
      c.store(*first.prefs);
      ASSERT_TRUE(first.prefs->Commit());
    }
    Start next(folder);
    const SettingDefinition& setting = *FindSetting(c.key);
    EXPECT_FLOAT_EQ(ReadSetting(*next.prefs, setting), setting.defaultValue);
    // The one line comes from ApplySettings in the constructor; the ReadSetting call above is
    // given no log and adds none.
    EXPECT_EQ(next.InfoLinesNaming(c.key), 1);
    EXPECT_TRUE(next.prefs->HasKey(c.key)) << "the stored value is left as it is";
  }
}

// One stored level has to reach three places: the renderer's quality, the share of particles and
// the application's quality level. The top level expects kMaxPointLightsPerDraw instead of a
// number, so the test follows that limit if it changes.
TEST(GameSettings, TheQualityPresetReachesTheRendererAndTheParticles) {
  const struct {
    int level;
    float renderScale;
    int lights;
    float particles;
    bool fog;
  } cases[] = {{0, 0.5f, 2, 0.25f, false}, {1, 0.75f, 4, 0.5f, true}, {2, 1, kMaxPointLightsPerDraw, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TempDirectory folder;
    Start start(folder);
    WriteSetting(*start.prefs, *FindSetting(settings_keys::kQuality), static_cast<float>(c.level));
    // Start has already applied the default level, so the new one takes effect only with this
    // second call.
    ApplySettings(start.world());
    EXPECT_FLOAT_EQ(start.quality().renderScale, c.renderScale);
    EXPECT_EQ(start.quality().lightsPerObject, c.lights);
    EXPECT_EQ(start.quality().detailedFog, c.fog);
    EXPECT_FLOAT_EQ(start.world().GetSystem<EffectsSystem>()->particleShare, c.particles);
    EXPECT_EQ(start.world().application().qualityLevel, c.level);
  }
}

TEST(GameSettings, StepsStayInRangeAndChoicesWrapAround) {
  const SettingDefinition& volume = *FindSetting(settings_keys::kMusicVolume);
  // A range stops at its end, so a step up from 1 stays at 1, while a step down from 0.3 gives
  // 0.2.
  EXPECT_FLOAT_EQ(SteppedSetting(volume, 1, +1), 1);
  EXPECT_NEAR(SteppedSetting(volume, 0.3f, -1), 0.2f, 1e-6f);
  const SettingDefinition& cap = *FindSetting(settings_keys::kFrameRateCap);
  // Choices move along a list instead of by an amount: 0, which stands for no cap, steps up to 30,
  // and 30 steps back down to 0.
  EXPECT_EQ(SteppedSetting(cap, 0, +1), 30) << "after Uncapped comes 30";
  EXPECT_EQ(SteppedSetting(cap, 30, -1), 0);
  EXPECT_EQ(SettingCaption(cap, 0), "Uncapped");
}

TEST(GameSettings, ResetAllForgetsTheKeyBindingsToo) {
  TempDirectory folder;
  Start start(folder);
  InputBindings keys;
  keys.Bind(InputAction::Reload, "T");
  // All bindings are stored as one text under a single key that has no case in Cases(), so the
  // reset of it needs this check of its own.
  start.prefs->SetString(InputBindings::kKey, keys.ToText());
  ResetAllSettings(*start.prefs);
  EXPECT_FALSE(start.prefs->HasKey(InputBindings::kKey));
}

}  // namespace
}  // namespace nf::testing
