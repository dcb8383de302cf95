/*
 * Drives a player made of motor, controller, input and camera rig through a TestWorld and checks
 * what these parts pass on to one another. The scenarios queue platform events or call an Input
 * method on the controller, step the world, and then read the camera, the transform and the fake
 * gun. Requests show their effect in a later step, so the steps between a request and its check
 * matter. Settings and key bindings reach the player through the one preferences store that the
 * fixture opens and hands to the world.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "framework/character_health_listener.h"
#include "framework/character_motor.h"
#include "framework/input_bindings.h"
#include "framework/look_settings.h"
#include "framework/register_framework_types.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"
#include "framework/third_person_input.h"
#include "tests/framework/fake_gun.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

class LifeRecorder : public Behaviour, public ICharacterHealthListener {
 public:
  void OnDead() override { events.push_back("dead"); }
  void OnResurrect() override { events.push_back("resurrect"); }
  // Not an override: it is reached through the name registered in the fixture's constructor, so a
  // rename has to change both places.
  void OnTakenHit(Hit hit) { taken.push_back(hit.Damage); }
  std::vector<std::string> events;
  std::vector<float> taken;
};

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() {
    RegisterFrameworkTypes(world().types());
    world().types().Register<LifeRecorder>("LifeRecorder",
                                            [](TypeBuilder<LifeRecorder>& t) { t.Method("OnTakenHit", &LifeRecorder::OnTakenHit); });
    auto opened = PlayerPrefs::Open(test_.assets().path() / "profile.sqlite3", test_.log());
    EXPECT_TRUE(opened.ok());
    prefs = std::move(*opened);
    // The world gets a plain pointer while the fixture keeps ownership, so what a test writes
    // through prefs is what the player's components read.
    world().SetPrefs(prefs.get());
    input = &world().AddSystem(std::make_unique<Input>());
  }
  World& world() { return test_.world(); }
  // A player root with motor, controller and input, a camera rig and one fake gun.
  void BuildPlayer() {
    player = &world().CreateGameObject("Player");
    motor = &player->AddComponent<CharacterMotor>();
    ThirdPersonInput& in = player->AddComponent<ThirdPersonInput>();
    controller = &player->AddComponent<ThirdPersonController>();
    GameObject& rig = world().CreateGameObject("Camera");
    camera = &rig.AddComponent<ThirdPersonCamera>();
    camera->Target = player;
    in.Camera = camera;
    GameObject& gunObject = world().CreateGameObject("Gun", &rig.transform());
    gun = &gunObject.AddComponent<FakeGun>();
    // Starts inactive so that a test can tell that equipping is what switches it on.
    gunObject.SetActive(false);
  }
  // Only queues the event. A key counts as held from its KeyDown until a KeyUp for the same key is
  // queued.
  void Key(PlatformEventType type, const char* key) {
    PlatformEvent e;
    e.type = type;
    e.key = key;
    input->Queue(e);
  }

  TestWorld test_;
  std::unique_ptr<PlayerPrefs> prefs;
  Input* input = nullptr;
  // This pointer and the ones below it stay null until BuildPlayer runs, and a further call points
  // them at the new objects.
  GameObject* player = nullptr;
  CharacterMotor* motor = nullptr;
  ThirdPersonController* controller = nullptr;
  ThirdPersonCamera* camera = nullptr;
  FakeGun* gun = nullptr;
};

TEST_F(FrameworkTest, DieTellsTheListenersOnceAndResurrectTellsThemAgain) {
  GameObject& object = world().CreateGameObject("Wolf");
  CharacterMotor& m = object.AddComponent<CharacterMotor>();
  LifeRecorder& recorder = object.AddComponent<LifeRecorder>();
  m.Die();
  // The motor is already dead here, so this call must not add a second "dead" to the events.
  m.Die();
  EXPECT_FALSE(m.IsAlive);
  m.Resurrect();
  EXPECT_TRUE(m.IsAlive);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"dead", "resurrect"}));
}

TEST_F(FrameworkTest, TheMotorRelaysOnHitAsOnTakenHit) {
  GameObject& object = world().CreateGameObject("Player");
  object.AddComponent<CharacterMotor>();
  LifeRecorder& recorder = object.AddComponent<LifeRecorder>();
  Hit hit;
  hit.Damage = 20;
  // The recorder registers no OnHit, so the 20 it records can only have come by way of the motor.
  object.SendMessage("OnHit", hit);
  EXPECT_EQ(recorder.taken, std::vector<float>{20});
}

TEST_F(FrameworkTest, LookSettingsAreStoredUnderTheirOwnKeysAndOutOfRangeReadsAsTheDefault) {
  struct Case {
    float stored;
    float loaded;
  };
  // 2 lies within the accepted range and comes back unchanged; 50 is too high and 0 too low, and
  // both load as the default instead of being clamped to the nearest limit.
  for (const Case& c : {Case{2, 2}, Case{50, LookSettings::kDefaultSensitivity}, Case{0, LookSettings::kDefaultSensitivity}}) {
    prefs->SetFloat(LookSettings::kSensitivityKey, c.stored);
    EXPECT_FLOAT_EQ(LookSettings::Load(*prefs).sensitivity, c.loaded);
  }
  LookSettings::Store(*prefs, {1.5f, true});
  EXPECT_EQ(prefs->GetInt(LookSettings::kInvertKey), 1);
  EXPECT_TRUE(LookSettings::Load(*prefs).invert);
}

TEST_F(FrameworkTest, EquipAndReloadTakeEffectInTheNextFrameStep) {
  BuildPlayer();
  WeaponDescription weapon;
  weapon.RightItem = &gun->gameObject();
  controller->InputEquip(weapon);
  controller->InputReload();
  // Both requests are still pending: neither touches the gun before the step.
  EXPECT_FALSE(gun->gameObject().activeSelf());
  test_.Step();
  EXPECT_TRUE(gun->gameObject().activeSelf());
  EXPECT_EQ(gun->character, motor);
  EXPECT_EQ(gun->reloads, 1);  // equipped first, then reloaded, in the same step
  controller->InputReload();
  EXPECT_EQ(gun->reloads, 1);
  test_.Step();
  EXPECT_EQ(gun->reloads, 2);
  // A description without a RightItem puts the gun away: the next step deactivates it and attaches
  // it to a null character.
  controller->InputEquip(WeaponDescription{});
  test_.Step();
  EXPECT_FALSE(gun->gameObject().activeSelf());
  EXPECT_EQ(gun->character, nullptr);
}

TEST_F(FrameworkTest, KeysWalkAndTheLockedMouseLooksWithTheStoredSettings) {
  BuildPlayer();
  input->cursorLockState = CursorLockMode::Locked;
  LookSettings::Store(*prefs, {2, true});
  Key(PlatformEventType::KeyDown, "W");
  PlatformEvent motion;
  motion.type = PlatformEventType::MouseMotion;
  motion.delta = {10, 10};
  input->Queue(motion);
  test_.StepSeconds(1);
  EXPECT_NEAR(player->transform().position().z, 4.0f, 0.1f);
  // The motion event is queued once, so it must count once and not in every step of the second: 10
  // * 0.15 * the stored sensitivity of 2 gives 3 degrees. With the stored invert flag, the
  // vertical result is -3.
  EXPECT_NEAR(camera->Horizontal, 10 * 0.15f * 2, 1e-4f);
  EXPECT_NEAR(camera->Vertical, -10 * 0.15f * 2, 1e-4f);
}

TEST_F(FrameworkTest, FiringAimsAlongTheViewAndAimingZoomsToTheGunsFieldOfView) {
  BuildPlayer();
  WeaponDescription weapon;
  weapon.RightItem = &gun->gameObject();
  controller->InputEquip(weapon);
  // Equips the gun before the presses are queued, so that all of the 60 steps below find it in
  // hand.
  test_.Step();
  PlatformEvent press;
  press.type = PlatformEventType::MouseButtonDown;
  press.button = MouseButton::Left;
  input->Queue(press);
  press.button = MouseButton::Right;
  input->Queue(press);
  test_.Step(60);
  // One press without a release keeps the button held, and the controller asks the gun to fire in
  // each step. The fake counts requests, not shots, so no rate of fire lowers the number.
  EXPECT_EQ(gun->fireRequests, 60);
  // The camera has not turned, so the view runs along z and the ray's length is the fake's
  // ShotRange of 10.
  EXPECT_NEAR(gun->rayTarget.z - gun->rayOrigin.z, 10.0f, 1e-4f);
  EXPECT_NEAR(camera->FieldOfView, 20.0f, 0.01f);
}

}  // namespace
}  // namespace nf::testing

namespace nf::testing {
namespace {

TEST_F(FrameworkTest, TheRecoilKickRecoversAtTheGunsRateAndLeavesThePlayersLookAlone) {
  struct Case {
    float recoveryRate;
    float shareLeftAfterOneSecond;
  };
  // What is left of the kick after t seconds is exp(-rate * t). At rate 1, a kick of 3 keeps 3 *
  // 0.368 = 1.10 after one second; at rate 2 it keeps 0.41, and at rate 0 all of it.
  for (Case c : {Case{0, 1}, Case{1, std::exp(-1.0f)}, Case{2, std::exp(-2.0f)}, Case{1000, 0}}) {
    SCOPED_TRACE(c.recoveryRate);
    BuildPlayer();
    motor->InputRecoil(3, 0, c.recoveryRate);
    test_.Step();
    // Holds at rate 1000 too: the first step shows the whole kick, and recovery starts with the
    // step after it.
    EXPECT_NEAR(camera->Vertical, -3, 1e-4f);
    camera->Horizontal += 10;  // the player looks aside meanwhile
    test_.Step(60);
    EXPECT_NEAR(camera->Vertical, -3 * c.shareLeftAfterOneSecond, 1e-3f);
    // The signs differ: an outstanding kick of 3 is a Vertical lowered by 3.
    EXPECT_NEAR(camera->OutstandingRecoil().y, 3 * c.shareLeftAfterOneSecond, 1e-3f);
    EXPECT_NEAR(camera->Horizontal, 10, 1e-4f);
    // Removes this case's player and rig before the next BuildPlayer creates objects with the same
    // names.
    world().Destroy(*player);
    world().Destroy(camera->gameObject());
    test_.Step();
  }
}

}  // namespace
}  // namespace nf::testing

namespace nf::testing {
namespace {

TEST_F(FrameworkTest, ARefusedBindingNamesTheUnknownKeyAndTheDefaultsApply) {
  const struct {
    const char* stored;
    const char* refusal;
  } cases[] = {
      {R"({"MoveForward": "Hyperspace"})", "unknown key \"Hyperspace\""},
      {R"({"Teleport": "T"})", "unknown action \"Teleport\""},
      {R"({"Fire": 3})", "\"Fire\": expected a key name"},
      {"W=Up", "expected a JSON object"},
  };
  // One bad entry is enough to refuse the whole text, so each case must yield exactly the default
  // bindings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs->SetString(InputBindings::kKey, c.stored);
    test_.log().ClearCaptured();
    StoredBindings stored;
    EXPECT_EQ(stored.Current(*prefs, test_.log()), InputBindings());
    // The second read of the same text must give the defaults again without logging again, hence
    // the single line expected below.
    EXPECT_EQ(stored.Current(*prefs, test_.log()), InputBindings());
    int lines = 0;
    for (const LogLine& line : test_.log().Captured()) {
      if (line.text.find(c.refusal) != std::string::npos && line.text.find("FrameworkKeyBindings") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1) << "one line, naming what is wrong";
  }
}

TEST_F(FrameworkTest, BindingsRoundTripAndConflictsAreFound) {
  InputBindings keys;
  EXPECT_TRUE(keys.Conflicts().empty());
  // Key names match regardless of case and are kept in their standard spelling, so "space" reads
  // back as "Space".
  EXPECT_TRUE(keys.Bind(InputAction::Reload, "space"));
  EXPECT_EQ(keys.KeyFor(InputAction::Reload), "Space");
  // A refused Bind leaves the earlier key in place; the conflict found below relies on Reload
  // still being on Space.
  EXPECT_FALSE(keys.Bind(InputAction::Reload, "Hyperspace"));
  // Sharing a key is allowed: Bind succeeds and Conflicts reports the pair. Fire comes first in it
  // although Reload was bound earlier.
  EXPECT_TRUE(keys.Bind(InputAction::Fire, "Space"));
  EXPECT_EQ(keys.Conflicts(), (std::vector<std::pair<InputAction, InputAction>>{{InputAction::Fire, InputAction::Reload}}));
  // The bindings still contain the conflict, so this also shows that parsing accepts a shared key.
  Result<InputBindings> again = InputBindings::Parse(keys.ToText());
  ASSERT_TRUE(again) << again.message();
  EXPECT_EQ(*again, keys);
}

TEST_F(FrameworkTest, AReboundKeyWalksAndTheOldOneNoLonger) {
  BuildPlayer();
  InputBindings keys;
  keys.Bind(InputAction::MoveForward, "Up");
  keys.Bind(InputAction::Fire, "Left Ctrl");
  prefs->SetString(InputBindings::kKey, keys.ToText());
  Key(PlatformEventType::KeyDown, "W");
  test_.StepSeconds(0.5);
  EXPECT_NEAR(player->transform().position().z, 0, 1e-4f) << "W walks no more";
  // W is released first, so the walk measured below comes from Up alone.
  Key(PlatformEventType::KeyUp, "W");
  Key(PlatformEventType::KeyDown, "Up");
  Key(PlatformEventType::KeyDown, "Left Ctrl");
  test_.StepSeconds(1);
  EXPECT_NEAR(player->transform().position().z, 4.0f, 0.1f);
  EXPECT_TRUE(controller->FireInput);
}

TEST_F(FrameworkTest, AGameControllersSticksWalkAndLookAndItsTriggersAndXFireAimAndReload) {
  BuildPlayer();
  WeaponDescription weapon;
  weapon.RightItem = &gun->gameObject();
  controller->InputEquip(weapon);
  test_.Step();
  // Queues one axis event. The axis keeps that value until another event changes it, so a stick
  // stays pushed through the steps that follow.
  auto axis = [&](GamepadAxis which, float value) {
    PlatformEvent e;
    e.type = PlatformEventType::GamepadAxis;
    e.axis = which;
    e.axisValue = value;
    input->Queue(e);
  };
  axis(GamepadAxis::LeftY, -1);  // pushed up
  axis(GamepadAxis::TriggerRight, 1);
  axis(GamepadAxis::TriggerLeft, 1);
  PlatformEvent x;
  x.type = PlatformEventType::GamepadButtonDown;
  x.gamepadButton = GamepadButton::X;
  input->Queue(x);
  test_.StepSeconds(1);
  EXPECT_NEAR(player->transform().position().z, 4.0f, 0.1f) << "the left stick walks forward";
  axis(GamepadAxis::LeftY, 0);
  axis(GamepadAxis::RightX, 1);  // pushed right
  test_.StepSeconds(1);
  EXPECT_NEAR(camera->Horizontal, 180, 3) << "the right stick turns 180 degrees a second";
  // The trigger stays pulled through both seconds, about 120 steps, so the bound of 100 leaves
  // some room.
  EXPECT_GT(gun->fireRequests, 100) << "the right trigger fires";
  EXPECT_TRUE(controller->ZoomInput) << "the left trigger aims";
  // X is never released in those two seconds, so a reload repeated while the button is held would
  // show up here.
  EXPECT_EQ(gun->reloads, 1) << "X reloads once per press";
  // Inside the dead zone the stick does nothing.
  axis(GamepadAxis::LeftY, -0.15f);
  axis(GamepadAxis::RightX, 0.1f);
  // Position and yaw are taken before the step that handles the small values, so any movement they
  // cause would show.
  const Vector3 at = player->transform().position();
  const float yaw = camera->Horizontal;
  test_.StepSeconds(0.5);
  EXPECT_NEAR(glm::length(player->transform().position() - at), 0, 0.05f);
  EXPECT_FLOAT_EQ(camera->Horizontal, yaw);
}

TEST_F(FrameworkTest, TheChosenFieldOfViewReplacesTheScenesOnce) {
  BuildPlayer();
  test_.Step(60);
  EXPECT_NEAR(camera->FieldOfView, camera->DefaultFieldOfView, 0.01f);
  LookSettings look;
  look.fieldOfView = 90;
  LookSettings::Store(*prefs, look);
  // The running camera picks up the stored 90 without being rebuilt; the 60 steps give the view
  // time to settle on it.
  test_.Step(60);
  EXPECT_NEAR(camera->FieldOfView, 90, 0.01f);
}

}  // namespace
}  // namespace nf::testing
