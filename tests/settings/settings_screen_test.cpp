// The settings screen of the shipped prefab, opened as a menu's Settings entry opens it
// and worked with the keyboard, a game controller and the mouse.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/core/prefab_library.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui_types.h"
#include "framework/input_bindings.h"
#include "settings/game_settings.h"
#include "settings/register_settings_types.h"
#include "settings/settings_opener.h"
#include "settings/settings_screen.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Each test begins with the screen already open: SetUp builds a world around the shipped prefab
// and opens it through a SettingsOpener. Tests then act through Click, Press or PressPad and check
// three places, the text shown in a row, the value in the profile and the engine state.
class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped JSON is copied into the test world's own assets, so the rows checked here are
    // the ones players get.
    std::ifstream in(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "prefabs" / "settings_screen.json");
    std::stringstream text;
    text << in.rdbuf();
    test.WritePrefab("settings_screen", text.str());
    // Both sets of types are registered before the prefab is fetched, because its objects carry
    // components from them.
    RegisterUiTypes(world().types());
    RegisterSettingsTypes(world().types());
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(test.assets().path() / "profile.sqlite3", test.log());
    ASSERT_TRUE(opened.ok()) << opened.message();
    prefs = std::move(*opened);
    world().SetPrefs(prefs.get());
    // The world owns the system; this pointer only lets Press and PressPad queue events on it.
    input = &world().AddSystem(std::make_unique<Input>());
    world().AddSystem(std::make_unique<AudioSystem>(world()));
    Result<GameObject*> screen = world().prefabs().Get("settings_screen");
    ASSERT_TRUE(screen.ok()) << screen.message();
    opener = &world().CreateGameObject("Settings").AddComponent<SettingsOpener>();
    opener->screen = *screen;
    opener->OpenSettings();
    test.Step();
  }
  // Members are destroyed in reverse order, so prefs goes before the world does. Detaching it here
  // keeps the world from holding a dead pointer while it shuts down.
  void TearDown() override { world().SetPrefs(nullptr); }

  World& world() { return test.world(); }
  // Usable only while the screen is open, since opened() is null once it has closed.
  SettingsScreen& screen() { return *opener->opened()->GetComponent<SettingsScreen>(); }
  GameObject& Row(int row) { return *world().FindByPath("/SettingsScreen/Rows/Row" + std::to_string(row)); }
  std::string Shown(int row, const char* part) {
    return Row(row).transform().Find(part)->gameObject().GetComponent<Text>()->text;
  }
  void Click(int row, const char* part) { Row(row).transform().Find(part)->gameObject().GetComponent<Button>()->Click(); }
  // Key down and key up each get a frame of their own, so a loop of presses reaches the screen as
  // separate presses and not as one held key.
  void Press(const char* key) {
    for (PlatformEventType type : {PlatformEventType::KeyDown, PlatformEventType::KeyUp}) {
      PlatformEvent e;
      e.type = type;
      e.key = key;
      input->Queue(e);
      test.Step();
    }
  }
  void PressPad(GamepadButton button) {
    for (PlatformEventType type : {PlatformEventType::GamepadButtonDown, PlatformEventType::GamepadButtonUp}) {
      PlatformEvent e;
      e.type = type;
      e.gamepadButton = button;
      input->Queue(e);
      test.Step();
    }
  }
  // Rows follow the order of SettingDefinitions(), so an index there is also a row number. An
  // unknown key gives -1, which names no row.
  static int RowOf(std::string_view key) {
    for (size_t i = 0; i < SettingDefinitions().size(); ++i) {
      if (SettingDefinitions()[i].key == key) return static_cast<int>(i);
    }
    return -1;
  }

  TestWorld test;
  std::unique_ptr<PlayerPrefs> prefs;
  Input* input = nullptr;
  SettingsOpener* opener = nullptr;
};

TEST_F(SettingsScreenTest, EveryRowShowsItsNameAndStoredValue) {
  EXPECT_EQ(Shown(0, "Label"), "Mouse sensitivity");
  EXPECT_EQ(Shown(0, "Value"), "1");
  EXPECT_EQ(Shown(RowOf(settings_keys::kQuality), "Value"), "High");
  EXPECT_EQ(Shown(SettingsScreen::FirstBindingRow(), "Label"), "Move forward");
  EXPECT_EQ(Shown(SettingsScreen::FirstBindingRow(), "Value"), "W");
  EXPECT_EQ(Shown(SettingsScreen::RowCount() - 1, "Label"), "Back");
}

TEST_F(SettingsScreenTest, TheKeyboardChoosesARowAndChangesItAtOnce) {
  // The selection starts on row 0, so it takes as many Down presses as the row's index. Left then
  // steps quality from High (2) to Medium (1).
  for (int i = 0; i < RowOf(settings_keys::kQuality); ++i) Press("Down");
  Press("Left");
  // The fallback of -1 is no valid level, so a key that was never written cannot pass for a stored
  // one.
  EXPECT_EQ(prefs->GetInt(settings_keys::kQuality, -1), 1);
  EXPECT_EQ(world().application().qualityLevel, 1) << "applied at once";
  EXPECT_EQ(Shown(RowOf(settings_keys::kQuality), "Value"), "Medium");
}

TEST_F(SettingsScreenTest, AGameControllerChoosesAndTogglesARow) {
  for (int i = 0; i < RowOf(settings_keys::kVsync); ++i) PressPad(GamepadButton::DpadDown);
  PressPad(GamepadButton::A);
  EXPECT_EQ(prefs->GetInt(settings_keys::kVsync, -1), 0);
  EXPECT_FALSE(world().application().vsync);
  PressPad(GamepadButton::B);
  test.Step();
  EXPECT_EQ(opener->opened(), nullptr) << "B goes back";
}

TEST_F(SettingsScreenTest, TheMouseStepsAValueWithTheArrows) {
  const int music = RowOf(settings_keys::kMusicVolume);
  Click(music, "More");
  // The volume was at its default of 1 and stays there, yet the click still stores it: with no
  // stored value this would read -1.
  EXPECT_FLOAT_EQ(prefs->GetFloat(settings_keys::kMusicVolume, -1), 1) << "already at the top";
  Click(music, "Less");
  Click(music, "Less");
  // Two steps of 0.1 take 1 to 0.9 and then 0.8. Repeated float steps are not exact, hence the
  // tolerance.
  EXPECT_NEAR(prefs->GetFloat(settings_keys::kMusicVolume, -1), 0.8f, 1e-5f);
  EXPECT_NEAR(world().GetSystem<AudioSystem>()->mixer().groupVolume(SoundGroup::Music), 0.8f, 1e-5f);
}

TEST_F(SettingsScreenTest, ABindingRowTakesTheNextKeyAndSharedKeysAreNamed) {
  const int forward = SettingsScreen::FirstBindingRow();
  Click(forward, "Label");
  test.Step();
  EXPECT_EQ(Shown(forward, "Value"), "Press a key");
  EXPECT_TRUE(screen().capturing());
  // Up would otherwise move the selection; during a capture it becomes the binding instead.
  Press("Up");
  Result<InputBindings> stored = InputBindings::Parse(prefs->GetString(InputBindings::kKey));
  ASSERT_TRUE(stored) << stored.message();
  EXPECT_EQ(stored->KeyFor(InputAction::MoveForward), "Up");
  EXPECT_EQ(Shown(forward, "Value"), "Up");
  // Binding rows follow the order of InputAction, starting with MoveForward, so an action's number
  // is its offset from the first binding row.
  const int fire = forward + static_cast<int>(InputAction::Fire);
  Click(fire, "Label");
  test.Step();
  Press("R");
  // R is still bound to Reload by default, so giving it to Fire makes the two share it.
  EXPECT_EQ(world().FindByPath("/SettingsScreen/Warning")->GetComponent<Text>()->text, "Fire and Reload share R");
  // Reset keys takes the defaults back.
  Click(SettingsScreen::RowCount() - 3, "Label");
  // Resetting removes the stored key instead of writing the defaults. No frame is stepped after
  // the click, so the warning has to clear within the click itself.
  EXPECT_FALSE(prefs->HasKey(InputBindings::kKey));
  EXPECT_EQ(world().FindByPath("/SettingsScreen/Warning")->GetComponent<Text>()->text, "");
}

TEST_F(SettingsScreenTest, ResetAllAndBackCloseTheLoop) {
  // Something must be stored first, or the missing key after the reset would prove nothing.
  Click(RowOf(settings_keys::kBrightness), "More");
  ASSERT_TRUE(prefs->HasKey(settings_keys::kBrightness));
  Click(SettingsScreen::RowCount() - 2, "Label");
  EXPECT_FALSE(prefs->HasKey(settings_keys::kBrightness));
  Press("Escape");
  EXPECT_EQ(opener->opened(), nullptr);
  // Closing has to leave opened() null, as only then does the check after this call show that a
  // new screen was opened.
  opener->OpenSettings();
  EXPECT_NE(opener->opened(), nullptr) << "the entry opens it again";
}

}  // namespace
}  // namespace nf::testing
