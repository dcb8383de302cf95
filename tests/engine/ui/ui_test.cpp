// The UI headless: layout at two aspect ratios, which element a press reaches, button
// bindings, fills kept in range, scripted clicks by path and by name, and world-space panels laid
// out and batched in the scene.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/script/script_player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// A component whose methods the bindings call.
class Panel : public Behaviour {
 public:
  // These fields record what the bindings did, so a test can tell which method ran and with which
  // argument.
  int clicks = 0;
  int lastLevel = 0;
  // Starts at a value the slider test does not expect, so a binding that is never called cannot
  // pass for one that worked.
  float volume = -1;
  void OnClickOK() { ++clicks; }
  void OnClickLevel(int level) { lastLevel = level; }
  void OnVolume(float value) { volume = value; }
};

// A canvas of 1280 × 720 units with a panel, an OK button and a level button.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Panel"}], "children": [
    {"name": "OK", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
       {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "/Canvas", "component": "Panel", "method": "OnClickOK"}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "OK"}]}]},
    {"name": "Level", "components": [
       {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-20, -20], "sizeDelta": [100, 100]},
       {"type": "Image", "fillAmount": 3.5},
       {"type": "Button", "onClick": [{"target": "/Canvas", "component": "Panel", "method": "OnClickLevel", "arg": 7}]}]},
    {"name": "Volume", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 40]},
       {"type": "Image"},
       {"type": "Slider", "onValueChanged": [{"target": "/Canvas", "component": "Panel", "method": "OnVolume"}]}]},
    {"name": "Cover", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": [0, 0, 0, 0.5]}]}
  ]}]})";

// Loads the scene above into a world with input and UI systems. Tests act on it through Tap,
// RectOf or the systems themselves, then read the Panel to see which bindings fired. The raw
// pointers refer to objects the world owns.
class ScreenUi : public ::testing::Test {
 protected:
  // The order matters: types are registered before the scene that names them is loaded, and Input
  // is added first because the UI system is built on it. The panel can be looked up only once the
  // scene exists.
  void SetUp() override {
    RegisterUiTypes(world.types());
    // Bindings in scene data name a method as text, so each method they use has to be registered
    // under that name.
    world.types().Register<Panel>("Panel", [](TypeBuilder<Panel>& t) {
      t.Method("OnClickOK", &Panel::OnClickOK).Method("OnClickLevel", &Panel::OnClickLevel).Method("OnVolume", &Panel::OnVolume);
    });
    input = &world.AddSystem(std::make_unique<Input>());
    ui = &world.AddSystem(std::make_unique<UISystem>(*input));
    ASSERT_TRUE(test.LoadSceneText(kScene));
    test.Step();
    panel = world.FindObjectOfType<Panel>();
  }
  // Queues press and release together and then runs one frame, so a click has to be recognised
  // even when both arrive in the same frame. The release is a copy of the press and so has the
  // same position and button.
  void Tap(Vector2 point) {
    PlatformEvent down;
    down.type = PlatformEventType::MouseButtonDown;
    down.position = point;
    PlatformEvent up = down;
    up.type = PlatformEventType::MouseButtonUp;
    input->Queue(down);
    input->Queue(up);
    test.Step();
  }
  // The path must name an element placed on the screen, as neither the lookup nor the placement is
  // checked before it is dereferenced. The layout is worked out for the current screenSize,
  // without a frame in between.
  ScreenRect RectOf(const char* path) { return ui->PlacementOf(*world.FindByPath(path))->rect; }

  TestWorld test;
  // Bound to the world inside test, so test has to be declared first: members are initialised in
  // the order of their declaration.
  World& world = test.world();
  Input* input = nullptr;
  UISystem* ui = nullptr;
  Panel* panel = nullptr;
};

// At 1280 × 720 one canvas unit is one pixel, so Level starts at 1280 - 20 - 100 = 1160 and 720 -
// 20 - 100 = 600. At twice that size every offset and extent doubles as well, giving 2320 and
// 1200.
TEST_F(ScreenUi, AnchorsHoldTheLayoutAtPhoneAndDesktopAspectRatios) {
  struct Screen {
    Vector2 size;
    ScreenRect ok;     // anchored to the top left
    ScreenRect level;  // anchored to the bottom right
  };
  // 2340 × 1080 (a landscape phone): scale = 2^((log2(1.828) + log2(1.5)) / 2) = 1.656
  for (const Screen& s : {Screen{{1280, 720}, {100, 100, 200, 80}, {1160, 600, 100, 100}},
                          Screen{{2560, 1440}, {200, 200, 400, 160}, {2320, 1200, 200, 200}}}) {
    input->screenSize = s.size;
    EXPECT_EQ(RectOf("/Canvas/OK"), s.ok) << s.size.x;
    EXPECT_EQ(RectOf("/Canvas/Level"), s.level) << s.size.x;
  }
  // The scale is the geometric mean of the width and height ratios, so the canvas is neither 1280
  // units wide nor 720 high here, but about 1413 × 652. Level's 20-unit margin becomes about 33
  // pixels, which puts its right edge near 2307.
  input->screenSize = {2340, 1080};
  ScreenRect level = RectOf("/Canvas/Level");
  EXPECT_NEAR(level.x + level.width, 2340 - 20 * 1.6562f, 0.1f) << "stays in the corner on a wide screen";
  EXPECT_NEAR(level.y + level.height, 1080 - 20 * 1.6562f, 0.1f);
}

TEST_F(ScreenUi, APressReachesTheTopmostElementAndItsButton) {
  Tap({150, 130});  // on the OK button's label, which takes no presses itself
  EXPECT_EQ(panel->clicks, 1);
  Tap({1200, 650});
  EXPECT_EQ(panel->lastLevel, 7) << "the binding's argument reaches the method";
  Tap({20, 20});  // on the canvas, outside every element
  EXPECT_EQ(panel->clicks, 1);

  // Cover is the last child and stretches over the whole canvas, so it lies on top of the OK
  // button. It has an image but no button, and the image is enough to take the press.
  world.FindByPath("/Canvas/Cover")->SetActive(true);
  Tap({150, 130});
  EXPECT_EQ(panel->clicks, 1) << "a panel blocks what lies beneath it";
}

TEST_F(ScreenUi, ANonInteractableButtonIgnoresPressesAndAPressMustEndOnTheButton) {
  world.FindByPath("/Canvas/OK")->GetComponent<Button>()->interactable = false;
  Tap({150, 130});
  EXPECT_EQ(panel->clicks, 0);
  world.FindByPath("/Canvas/OK")->GetComponent<Button>()->interactable = true;

  PlatformEvent down;
  down.type = PlatformEventType::MouseButtonDown;
  down.position = {150, 130};
  PlatformEvent up;
  up.type = PlatformEventType::MouseButtonUp;
  // This point is on the bare canvas, outside the OK button where the press began. Both events
  // keep the default mouse button, so they count as one press and its release.
  up.position = {600, 600};
  input->Queue(down);
  input->Queue(up);
  test.Step();
  EXPECT_EQ(panel->clicks, 0) << "released elsewhere, not a click";
}

TEST_F(ScreenUi, FillsAndSliderValuesAreKeptInRange) {
  Image* image = world.FindByPath("/Canvas/Level")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "a fill of 3.5 in scene data is clamped";
  // NaN fails every ordered comparison, so a plain clamp could let it through; it has to become 0
  // like any amount below the range.
  for (auto [written, kept] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {2.0f, 1.0f}, {NAN, 0.0f}}) {
    image->SetFillAmount(written);
    EXPECT_FLOAT_EQ(image->fillAmount(), kept) << written;
  }
  Slider* slider = world.FindByPath("/Canvas/Volume")->GetComponent<Slider>();
  // The slider runs from x 440 to 840, and 740 is 300 of its 400 units along: 0.75.
  Tap({640 + 100, 360});  // three quarters along a 400-unit slider centred on the screen
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  // The same value has to arrive through the onValueChanged binding, not just be stored in the
  // slider.
  EXPECT_NEAR(panel->volume, 0.75f, 1e-4f);
}

TEST_F(ScreenUi, AScriptClicksByPathAndStopsTheRunWhenThePathNamesNoClickableObject) {
  test.assets().Write("run.txt", "# a comment\nwait 0.1\nclick /Canvas/OK\nclick /Canvas/Cover\n");
  Result<std::unique_ptr<ScriptPlayer>> player = ScriptPlayer::Load(test.assets().path() / "run.txt", *input, *ui);
  ASSERT_TRUE(player) << player.message();
  world.AddSystem(std::move(*player));
  // Half of the scripted wait of 0.1 s: nothing may have been clicked yet.
  test.StepSeconds(0.05);
  EXPECT_EQ(panel->clicks, 0);
  // Now 0.15 s have passed, so both clicks have had their turn. The first one lands, and the
  // second stops the run.
  test.StepSeconds(0.1);
  EXPECT_EQ(panel->clicks, 1);
  ASSERT_TRUE(world.fatalError());
  EXPECT_NE(world.fatalError()->find("run.txt:4: /Canvas/Cover is not a button"), std::string::npos) << *world.fatalError();
  EXPECT_EQ(world.fatalExitCode(), kScriptErrorExitCode);
}

TEST_F(ScreenUi, AScriptKeepsItsTimeAndPlaysOnWhileThePlatformHoldsTheGame) {
  // An ad covers the game from the start: the script's wait counts the held frames and
  // its press of the ad's control comes when the wait is over, as a person's would.
  test.assets().Write("ad.txt", "wait 0.5\nclick ad-close\n");
  int pressedAtFrame = 0;
  // Names a control outside the UI and the function that presses it. The function notes the frame
  // of the press, which the test compares with the start. It captures local variables by reference
  // and so must not be called after the test ends.
  const ScriptControls controls{{"ad-close", [&] {
                                   pressedAtFrame = world.time().frameCount;
                                   return Status::Ok();
                                 }}};
  Result<std::unique_ptr<ScriptPlayer>> player =
      ScriptPlayer::Load(test.assets().path() / "ad.txt", *input, *ui, controls);
  ASSERT_TRUE(player) << player.message();
  ScriptPlayer& script = world.AddSystem(std::move(*player));
  // The pause is set before the script's first frame, so its whole wait runs while the game is
  // held.
  world.SetPlatformPause(PlatformPauseReason::AdCovers, true);
  const int start = world.time().frameCount;
  const double gameClock = world.time().unscaledTime;
  test.StepSeconds(0.4);
  EXPECT_EQ(pressedAtFrame, 0);
  // 0.6 s in all, enough for the wait of 0.5 s. At 60 frames a second that wait is 30 frames, and
  // the frame it begins in makes 31.
  test.StepSeconds(0.2);
  // Half a second of frames, the wait having begun in the first of them.
  EXPECT_EQ(pressedAtFrame - start, 31);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(world.time().unscaledTime, gameClock) << "the game's clock stood still meanwhile";
}

// Draws one immediate-mode button each frame and counts its presses.
class GuiButton : public Behaviour {
 public:
  int presses = 0;
  void OnGUI() override {
    // An immediate-mode button is drawn and asked in the same call: it returns true in the frame a
    // press on it is completed.
    if (GUI::Button({100, 100, 200, 50}, "Go")) ++presses;
  }
};

TEST_F(ScreenUi, ThePlatformPauseKeepsTheImmediateModeGuiAsItStoodAndItsControlsDoNotAnswer) {
  GuiSystem& gui = world.AddSystem(std::make_unique<GuiSystem>(*input, ui->font()));
  GuiButton& button = world.CreateGameObject("Gui").AddComponent<GuiButton>();
  // OnGUI has to run once before the batch holds anything to compare with.
  test.Step();
  const size_t drawn = gui.batch().indices().size();
  ASSERT_GT(drawn, 0u);
  world.SetApplicationFocus(false);
  // The point lies inside the button's rectangle, x 100 to 300 and y 100 to 150, so it is the
  // pause and not the position that keeps the button from answering.
  Tap({150, 120});
  test.Step();
  EXPECT_EQ(gui.batch().indices().size(), drawn) << "the held scene keeps its GUI";
  EXPECT_EQ(button.presses, 0);
  world.SetApplicationFocus(true);
  Tap({150, 120});
  // One press and not two: the tap made while the game was held is dropped, not saved up for
  // later.
  EXPECT_EQ(button.presses, 1) << "once the game goes on, the button answers again";
}

// Buttons by name: "Go" once active (and once under an inactive panel), "Twin" twice,
// "Locked" not interactable, "Ghost" only inactive.
constexpr const char* kNamedButtonsScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Panel"}], "children": [
    {"name": "Left", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}],
     "children": [
       {"name": "Go", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [100, 40]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "/Canvas", "component": "Panel", "method": "OnClickOK"}]}]},
       {"name": "Twin", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button"}]},
       {"name": "Locked", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [100, 40]}, {"type": "Image"},
          {"type": "Button", "interactable": false}]}]},
    {"name": "Right", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
       {"name": "Twin", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}], "children": [
       {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button"}]},
       {"name": "Ghost", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button"}]}]}
  ]}]})";

TEST_F(ScreenUi, AClickByNameFindsTheOneActiveClickableButtonOfThatNameOrNamesWhatItFound) {
  ASSERT_TRUE(test.LoadSceneText(kNamedButtonsScene));
  test.Step();
  // The pointer taken in SetUp belongs to the scene that was loaded before, so the panel has to be
  // looked up again.
  panel = world.FindObjectOfType<Panel>();
  struct Case {
    const char* name;
    const char* error;  // nullptr: the click lands
  };
  // Go is found although a second Go exists, because that one is under the inactive Hidden panel
  // and does not count. Ghost exists only there, so it is reported just like a name that is not in
  // the scene. A locked button cannot be clicked either, but the message gives its path to show
  // why.
  const Case cases[] = {
      {"Go", nullptr},
      {"Twin", "2 active clickable objects are named \"Twin\": /Canvas/Left/Twin, /Canvas/Right/Twin; click one by its path"},
      {"Nobody", "no active clickable object named \"Nobody\""},
      {"Ghost", "no active clickable object named \"Ghost\""},
      {"Locked", "no active clickable object named \"Locked\" (not interactable: /Canvas/Left/Locked)"},
  };
  for (const Case& c : cases) {
    const int clicksBefore = panel->clicks;
    // The click takes effect inside the call, so the count can be compared straight afterwards
    // without running a frame.
    Status clicked = ui->ClickByName(world, c.name);
    if (!c.error) {
      EXPECT_TRUE(clicked.ok()) << c.name << ": " << clicked.message();
      EXPECT_EQ(panel->clicks, clicksBefore + 1) << c.name;
    } else {
      ASSERT_FALSE(clicked.ok()) << c.name;
      EXPECT_EQ(clicked.message(), c.error);
      EXPECT_EQ(panel->clicks, clicksBefore) << c.name;
    }
  }
}

// Blanks before and after the argument are dropped, but those inside it are kept, because object
// names such as "Gun 0" contain them. An argument that has a slash but does not begin with one is
// refused and not taken for a name.
TEST(Script, AClickTakesTheRestOfItsLineAsAPathOrAName) {
  Result<std::vector<ScriptAction>> actions =
      ParseScript("click /UiCanvas/selectGunPanel/Guns/Gun 0\n  click   Gun 1  \nclick OK\n", "s.txt");
  ASSERT_TRUE(actions) << actions.message();
  ASSERT_EQ(actions->size(), 3u);
  EXPECT_EQ((*actions)[0].argument, "/UiCanvas/selectGunPanel/Guns/Gun 0");
  EXPECT_EQ((*actions)[1].argument, "Gun 1");
  EXPECT_EQ((*actions)[2].argument, "OK");
  for (const char* bad : {"click\n", "click   \n", "click /\n", "click Canvas/OK\n"}) {
    Result<std::vector<ScriptAction>> refused = ParseScript(bad, "s.txt");
    ASSERT_FALSE(refused) << bad;
    EXPECT_NE(refused.message().find("s.txt:1: expected \"click /Path/To/Button\" or \"click NAME\""), std::string::npos)
        << refused.message();
  }
}

// Two bars on world-space canvases 0.8 × 0.1 units, half full, 5 m and (scaled twice)
// 20 m ahead of a camera at (0, 1, 0) looking along +Z, and a screen canvas's image.
constexpr const char* kWorldScene = R"({"objects": [
  {"name": "Near", "position": [0, 1, 5], "components": [
     {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "RectTransform", "sizeDelta": [0.8, 0.1]}],
   "children": [{"name": "Fill", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-0.02, -0.02]},
     {"type": "Image", "fillMethod": 1, "fillAmount": 0.5}]}]},
  {"name": "Far", "position": [0, 1, 20], "scale": [2, 2, 2], "components": [
     {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "RectTransform", "sizeDelta": [0.8, 0.1]}],
   "children": [{"name": "Fill", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-0.02, -0.02]},
     {"type": "Image", "fillMethod": 1, "fillAmount": 0.5}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"name": "Health", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [600, 600], "sizeDelta": [100, 20]},
     {"type": "Image"}]}]}]})";

// Sets up world-space panels with a main camera for distances to be measured from. The camera and
// both panels are at height 1 and x 0, so the distances are exactly 5 and 20.
class WorldUi : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes(world.types());
    input = &world.AddSystem(std::make_unique<Input>());
    ui = &world.AddSystem(std::make_unique<UISystem>(*input));
    ASSERT_TRUE(test.LoadSceneText(kWorldScene));
    GameObject& camera = world.CreateGameObject("Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 1, 0});
    camera.AddComponent<Camera>();
    test.Step();
  }
  // The world-space vertices' bounds from the `index`th quad on (four vertices each).
  std::pair<Vector3, Vector3> QuadBounds(const UiBatch& batch, std::size_t index) {
    Vector3 lo(1e9f);
    Vector3 hi(-1e9f);
    // Nothing here checks the range, so the batch must hold at least index * 4 + 4 world vertices.
    // Callers assert the vertex count first.
    for (std::size_t i = index * 4; i < index * 4 + 4; ++i) {
      lo = glm::min(lo, batch.worldVertices()[i].position);
      hi = glm::max(hi, batch.worldVertices()[i].position);
    }
    return {lo, hi};
  }

  TestWorld test;
  World& world = test.world();
  Input* input = nullptr;
  UISystem* ui = nullptr;
};

TEST_F(WorldUi, APanelLaysOutInItsOwnUnitsAndTakesNoPresses) {
  const GameObject& fill = *world.FindByPath("/Near/Fill");
  std::optional<UiPlacement> placement = ui->WorldPlacementOf(fill);
  ASSERT_TRUE(placement);
  // The panel is 0.8 × 0.1 about its own origin, so it starts at (-0.4, -0.05). The fill's
  // sizeDelta of -0.02 takes 0.01 off each side, which leaves -0.39 and -0.04 with a size of 0.78
  // × 0.08.
  EXPECT_NEAR(placement->rect.x, -0.39f, 1e-6f);
  EXPECT_NEAR(placement->rect.y, -0.04f, 1e-6f);
  EXPECT_NEAR(placement->rect.width, 0.78f, 1e-6f);
  EXPECT_NEAR(placement->rect.height, 0.08f, 1e-6f);
  EXPECT_FALSE(ui->PlacementOf(fill)) << "not on the screen";
  EXPECT_FALSE(ui->WorldPlacementOf(*world.FindByPath("/Hud/Health")));
  // Pixel (0, 0) lies inside the panel's rect as numbers: only the screen UI is hit.
  EXPECT_EQ(ui->Raycast(world, {0, 0}), nullptr);
  // Health covers x 600 to 700 and y 600 to 620, so this press does find the screen element.
  EXPECT_NE(ui->Raycast(world, {650, 610}), nullptr);
}

TEST_F(WorldUi, PanelsAreDrawnInTheSceneFarthestFirstAndShrinkNearTheCamera) {
  UiBatch batch;
  ui->BuildBatch(world, batch);
  EXPECT_EQ(batch.vertices().size(), 4u) << "the screen canvas's image";
  ASSERT_EQ(batch.worldVertices().size(), 8u);
  // Half of a 0.78-unit fill from the panel's left, canvas y down as the world's y up.
  auto [farLo, farHi] = QuadBounds(batch, 0);
  // Far is scaled by two: its left edge is at -0.39 × 2 = -0.78, half the fill ends at the centre,
  // and its top is at 1 + 0.04 × 2 = 1.08. It comes first in the batch although Near comes first
  // in the scene, so that nearer panels blend over farther ones.
  EXPECT_NEAR(farLo.x, -0.78f, 1e-5f);
  EXPECT_NEAR(farHi.x, 0, 1e-5f);
  EXPECT_NEAR(farHi.y, 1.08f, 1e-5f);
  EXPECT_NEAR(farLo.z, 20, 1e-5f);
  auto [nearLo, nearHi] = QuadBounds(batch, 1);
  EXPECT_NEAR(nearLo.x, -0.39f, 1e-5f);
  EXPECT_NEAR(nearHi.y, 1.04f, 1e-5f);
  EXPECT_NEAR(nearLo.z, 5, 1e-5f);

  // Within 10 m, the near panel at 5 m keeps the size on screen it would have at 10 m.
  world.Find("Near")->GetComponent<Canvas>()->shrinkWithin = 10;
  // With Far's fill hidden, the near panel's quad becomes number 0. No frame is run after these
  // changes, so BuildBatch has to read the objects as they now stand.
  world.FindByPath("/Far/Fill")->SetActive(false);
  // BuildBatch adds to what the batch holds, so the quads of the first build have to go before the
  // count is checked again.
  batch.Clear();
  ui->BuildBatch(world, batch);
  ASSERT_EQ(batch.worldVertices().size(), 4u) << "a hidden fill draws nothing";
  std::tie(nearLo, nearHi) = QuadBounds(batch, 0);
  // At 5 m of 10 the panel is scaled by 5 / 10 = 0.5 about its centre, so the left edge moves from
  // -0.39 to -0.195 and the top from 1.04 to 1.02.
  EXPECT_NEAR(nearLo.x, -0.195f, 1e-5f);
  EXPECT_NEAR(nearHi.y, 1.02f, 1e-5f);
}

TEST(CanvasData, ARenderModeOfAnotherNameFailsNamingTheFileTheFieldAndTheChoices) {
  TestWorld test;
  RegisterUiTypes(test.world().types());
  Status loaded = test.LoadSceneText(R"({"objects": [{"name": "Bar", "components": [
    {"type": "Canvas", "renderMode": "World"}]}]})");
  ASSERT_FALSE(loaded.ok());
  // The message has to give the file, the component with its field, an accepted name and the name
  // that was refused. The quotes matter: without them "World" would also be found inside
  // "WorldSpace".
  for (const char* fragment : {"scenes/test.json", "Canvas.renderMode", "\"WorldSpace\"", "\"World\""}) {
    EXPECT_NE(loaded.message().find(fragment), std::string::npos) << loaded.message();
  }
}

TEST(ScriptParser, RefusesLinesThatDoNotParseNamingTheLine) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  for (const Case& c : {Case{"wait", "s.txt:1: expected \"wait SECONDS\""}, Case{"wait -1", "s.txt:1:"},
                        Case{"\nclick Canvas/OK", "s.txt:2: expected \"click /Path/To/Button\""},
                        Case{"key W sideways", "expected \"key NAME down|up\""}, Case{"look 1", "expected \"look DX DY\""},
                        Case{"mouse thumb down", "expected \"mouse left|right|middle down|up\""},
                        Case{"jump", "unknown action \"jump\""}, Case{"quit now", "expected \"quit\" alone"}}) {
    Result<std::vector<ScriptAction>> parsed = ParseScript(c.text, "s.txt");
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.message().find(c.fragment), std::string::npos) << parsed.message();
  }
  const ScriptControls controls{{"ad-close", [] { return Status::Ok(); }}};
  // The same word, click, becomes a different kind of action depending on the controls passed in.
  // Parsing does not ask whether a button called ad-skip exists; that is found out when the click
  // is played.
  Result<std::vector<ScriptAction>> named = ParseScript("click ad-close\nclick ad-skip\n", "s.txt", controls);
  ASSERT_TRUE(named) << named.message();
  EXPECT_EQ((*named)[0].kind, ScriptAction::Kind::Press) << "a control the program names";
  EXPECT_EQ((*named)[1].kind, ScriptAction::Kind::Click) << "any other name is a button's";
  // One valid line for each of six actions, so a rule that refuses too much shows up here.
  Result<std::vector<ScriptAction>> good =
      ParseScript("wait 1.5\nkey Space down\nmouse right down\nlook -3 4\nscreenshot /tmp/a.png\nquit\n", "s.txt");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->size(), 6u);
  EXPECT_EQ((*good)[2].button, MouseButton::Right);
}

}  // namespace
}  // namespace nf::testing
