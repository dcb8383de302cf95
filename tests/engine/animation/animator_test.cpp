// Animators in a headless world: events delivered by SendMessage at their time in
// scaled time, never while disabled; poses written relative to the rest pose of the
// animator's object or of its pose target; controllers named by scene data, shared, and
// refused when they name unknown methods.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/register_animation_types.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Attack's Hit event lies at 0.5055 s, clear of any frame boundary at 60 frames a second.
constexpr const char* kController = R"({
  "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Attack", "length": 1,
     "pose": {"kind": "lean", "axis": "x", "degrees": 30, "duration": 0.25},
     "events": [{"time": 0.5055, "method": "Hit", "float": 25},
                {"time": 0.6, "method": "Shout", "string": "now"}]}],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1}]})";

// Receives the controller's events and notes the frame and argument of each.
class EventCatcher : public Behaviour {
 public:
  // One delivered event. Each handler fills in the argument it received and leaves the other at 0
  // or empty.
  struct Call {
    std::string method;
    int frame;
    float amount;
    std::string text;
  };
  std::vector<Call> calls;

  void Hit(float amount) { calls.push_back({"Hit", time().frameCount, amount, ""}); }
  void Shout(const std::string& text) { calls.push_back({"Shout", time().frameCount, 0.0f, text}); }

  static void Register(TypeRegistry& types) {
    // The names given here are what the controller's "method" fields refer to. They must be
    // registered before a controller using them is loaded, or the load is refused. The parameter
    // types match the events' "float" and "string" arguments.
    types.Register<EventCatcher>("EventCatcher", [](TypeBuilder<EventCatcher>& t) {
      t.Method("Hit", &EventCatcher::Hit).Method("Shout", &EventCatcher::Shout);
    });
  }
};

// Holds a world with the animation system and one asset, the test controller. LoadWolf fills the
// three object pointers; tests that load their own scene leave them null and look objects up by
// name.
class Animators : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types, system and asset are all in place before a test loads a scene, since loading the
    // scene resolves the component types and the controller path.
    RegisterAnimationTypes(world.types());
    EventCatcher::Register(world.types());
    animation = &world.AddSystem(std::make_unique<AnimationSystem>(world));
    test.assets().Write("animations/enemy.json", kController);
  }

  // A scene of one object "Wolf" at (1, 2, 3) turned 90° with an Animator on the test
  // controller and an EventCatcher.
  void LoadWolf(const std::string& animatorFields = "") {
    // The extra fields are pasted as raw text inside the Animator's braces, so they must begin
    // with a comma, as in , "applyPose": false.
    Status loaded = test.LoadSceneText(
        R"({"objects": [{"name": "Wolf", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [)"
        R"({"type": "Animator", "controller": "animations/enemy.json")" +
        animatorFields + R"(}, {"type": "EventCatcher"}]}]})");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    // Looked up again after each load, so a test that loads the scene several times works on the
    // newest Wolf and its empty list of calls.
    wolf = world.Find("Wolf");
    animator = wolf->GetComponent<Animator>();
    catcher = wolf->GetComponent<EventCatcher>();
  }

  // Frames until the catcher has heard `count` calls, or -1 after `limit` frames.
  int FramesUntilCalls(std::size_t count, int limit) {
    // The count is the total since the catcher was made, not the number of new calls. The frames
    // are counted from this call, so a trigger set just before it is seen in frame 1.
    for (int frame = 1; frame <= limit; ++frame) {
      test.Step();
      if (catcher->calls.size() >= count) return frame;
    }
    return -1;
  }

  TestWorld test;
  // Bound to the world inside test, so it must stay declared after it: members are initialised in
  // the order of their declaration.
  World& world = test.world();
  AnimationSystem* animation = nullptr;
  GameObject* wolf = nullptr;
  Animator* animator = nullptr;
  EventCatcher* catcher = nullptr;
};

TEST_F(Animators, AnEventReachesTheObjectOnceAtItsTimeAndLaterInSlowMotion) {
  struct Case {
    float timeScale;
    int frame;  // of the Hit, counted from the trigger; -1: never
  };
  // The event lies at 0.5055 s of scaled time. A frame adds 1/60 s at full speed, so 30.33 frames
  // round up to 31; at 0.05 it adds 1/1200 s, so 606.6 round up to 607. At 0 the time stands
  // still.
  const Case cases[] = {{1.0f, 31}, {0.05f, 607}, {0.0f, -1}};
  for (const Case& c : cases) {
    LoadWolf();
    world.time().timeScale = c.timeScale;
    animator->SetTrigger("Attack");
    EXPECT_EQ(FramesUntilCalls(1, 1000), c.frame) << "time scale " << c.timeScale;
    // Leaves before the division by the time scale below, which is 0 in this case.
    if (c.frame < 0) continue;
    EXPECT_EQ(catcher->calls[0].method, "Hit");
    EXPECT_EQ(catcher->calls[0].amount, 25.0f);
    // On through the state's end and back to Idle: the Hit never comes again.
    test.StepSeconds(3.0 / c.timeScale);
    // Two calls in all, one Hit and one Shout. The time stepped above is 3 s in scaled terms, 60 s
    // of frames at 0.05, which is enough to pass Shout at 0.6 s and the exit at 1 s in both cases.
    ASSERT_EQ(catcher->calls.size(), 2u);
    EXPECT_EQ(catcher->calls[1].method, "Shout");
    EXPECT_EQ(catcher->calls[1].text, "now");
    EXPECT_EQ(animator->currentStateName(), "Idle");
  }
}

TEST_F(Animators, ADisabledAnimatorNeitherAdvancesNorFiresEvents) {
  LoadWolf();
  animator->SetTrigger("Attack");
  test.Step(10);
  animator->SetEnabled(false);
  const double heldAt = animator->normalizedTime();
  // Had the time gone on while disabled, these 120 frames would have carried it well past the Hit
  // at frame 31.
  test.Step(120);
  EXPECT_TRUE(catcher->calls.empty());
  EXPECT_EQ(animator->normalizedTime(), heldAt);

  animator->SetEnabled(true);
  // 10 frames ran before the pause, so the 31st animated frame is the 21st from here.
  EXPECT_EQ(FramesUntilCalls(1, 100), 21) << "the 31st frame it animates";
}

TEST_F(Animators, AnEventHandlerThatSwitchesTheAnimatorOffStopsTheRestOfThatFramesEvents) {
  // Replaces the usual controller before LoadWolf reads it. Both events lie at 0.01 s, within one
  // frame of about 0.0167 s, so they fall due together, with Hit first as in the file.
  test.assets().Write("animations/enemy.json", R"({"states": [{"name": "Burst", "length": 1,
    "events": [{"time": 0.01, "method": "Hit", "float": 1}, {"time": 0.01, "method": "Shout", "string": "late"}]}]})");
  LoadWolf();
  class Switcher : public Behaviour {
   public:
    // Runs while the frame's events are still being delivered, which is the moment this test is
    // about.
    void Hit(float) { GetComponent<Animator>()->SetEnabled(false); }
  };
  world.types().Register<Switcher>("Switcher", [](TypeBuilder<Switcher>& t) { t.Method("Hit", &Switcher::Hit); });
  // Hit now has two receivers on the same object: the catcher, which notes it, and this component,
  // which switches the animator off.
  wolf->AddComponent<Switcher>();
  test.Step(5);
  // Only Hit was heard. Shout was due in the same frame but must be dropped, and the remaining
  // frames must not bring it back.
  ASSERT_EQ(catcher->calls.size(), 1u);
  EXPECT_EQ(catcher->calls[0].method, "Hit");
}

TEST_F(Animators, ThePoseIsWrittenRelativeToTheRestPoseAndLeavesTheTransformWhenThereIsNone) {
  LoadWolf();
  const Quaternion rest = wolf->transform().localRotation();
  animator->SetTrigger("Attack");
  test.StepSeconds(0.5);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  // The lean takes 0.25 s, so at 0.5 s it is complete. It is multiplied on the right of the rest
  // rotation, which turns the wolf about its own X axis even though it stands at 90°.
  EXPECT_LT(Angle(wolf->transform().localRotation(), rest * AngleAxis(30.0f, axis::kRight)), 0.01f);
  EXPECT_EQ(wolf->transform().localPosition(), Vector3(1, 2, 3));

  // Makes 1.1 s in all, past the exit at 1 s, so the animator is in Idle, where the pose no longer
  // applies.
  test.StepSeconds(0.6);
  ASSERT_EQ(animator->currentStateName(), "Idle");
  EXPECT_LT(Angle(wolf->transform().localRotation(), rest), 0.01f) << "back at rest";
  // Idle has no pose: other code may move the object freely.
  wolf->transform().SetLocalPosition(Vector3(5, 0, 5));
  // An animator that kept writing the rest pose during Idle would pull the object back to (1, 2,
  // 3) within these frames.
  test.Step(10);
  EXPECT_EQ(wolf->transform().localPosition(), Vector3(5, 0, 5));
}

TEST_F(Animators, WithoutApplyPoseTheTransformIsNeverTouched) {
  LoadWolf(R"(, "applyPose": false)");
  const Quaternion rest = wolf->transform().localRotation();
  animator->SetTrigger("Attack");
  test.StepSeconds(0.5);
  // Compared exactly, with no tolerance, because nothing may have been written at all. The pose is
  // still computed and can be read from the animator.
  EXPECT_EQ(wolf->transform().localRotation(), rest);
  EXPECT_LT(Angle(animator->pose().localRotation, AngleAxis(30.0f, axis::kRight)), 0.01f);
}

TEST_F(Animators, APoseTargetTakesThePoseFromItsOwnRestAndLeavesTheRootToWhatMovesIt) {
  // The pose target is named by the child's id. The body is tilted 10° about Z, so a pose written
  // without regard to its rest would show as a wrong angle.
  ASSERT_TRUE(test.LoadSceneText(R"({"objects": [{"name": "Wolf", "position": [1, 0, 3], "rotation": [0, 90, 0],
    "components": [{"type": "Animator", "controller": "animations/enemy.json", "poseTarget": "#body"}],
    "children": [{"name": "Body", "id": "body", "position": [0, 0.5, 0], "rotation": [0, 0, 10]}]}]})"));
  GameObject& root = *world.Find("Wolf");
  Transform& body = root.transform().Find("Body")->gameObject().transform();
  const Quaternion rootRest = root.transform().localRotation();
  const Quaternion bodyRest = body.localRotation();
  root.GetComponent<Animator>()->SetTrigger("Attack");
  // Something else (a navigation agent) moves the root every frame meanwhile.
  for (int frame = 1; frame <= 30; ++frame) {
    // By frame 30 the root is at x = 1 + 0.1 × 30 = 4. Any write to the root by the animator would
    // show against this position or against the rotation saved above.
    root.transform().SetLocalPosition(Vector3(1 + 0.1f * static_cast<float>(frame), 0, 3));
    test.Step();
  }
  EXPECT_EQ(root.transform().localPosition(), Vector3(4, 0, 3)) << "where the agent put it";
  EXPECT_EQ(root.transform().localRotation(), rootRest);
  EXPECT_LT(Angle(body.localRotation(), bodyRest * AngleAxis(30.0f, axis::kRight)), 0.01f);
  EXPECT_EQ(body.localPosition(), Vector3(0, 0.5f, 0));

  // A copy poses its own body, not the original's.
  test.StepSeconds(1.0);
  ASSERT_EQ(root.GetComponent<Animator>()->currentStateName(), "Idle");
  // Copied once the original is back in Idle, so the copied body starts from the same rest
  // rotation and both can be measured against it.
  Animator& copy = world.Instantiate(*root.GetComponent<Animator>(), Vector3(10, 0, 0), IdentityRotation());
  Transform& copyBody = copy.transform().Find("Body")->gameObject().transform();
  copy.Play("Attack");
  test.StepSeconds(0.5);
  EXPECT_LT(Angle(copyBody.localRotation(), bodyRest * AngleAxis(30.0f, axis::kRight)), 0.01f);
  // The two bodies must differ now: the copy's target has to be its own child, or this one would
  // be leaning instead.
  EXPECT_LT(Angle(body.localRotation(), bodyRest), 0.01f) << "the original's body is back at rest";
  EXPECT_EQ(copy.transform().localRotation(), IdentityRotation());
}

TEST_F(Animators, AnInstantiatedCopyRunsFromTheEntryStateOnItsOwn) {
  LoadWolf();
  animator->SetTrigger("Attack");
  test.Step();
  Animator& copy = world.Instantiate(*animator, Vector3(10, 0, 0), IdentityRotation());
  // The original has just entered Attack, but neither its state nor its time goes along with the
  // copy.
  EXPECT_EQ(copy.currentStateName(), "Idle");
  EXPECT_EQ(copy.controller.controller, animator->controller.controller) << "the controller is shared";
  copy.Play("Attack");
  test.StepSeconds(0.5);
  // The copy's rest is the identity rotation it was created with, not the original's 90°, so the
  // lean alone is expected here.
  EXPECT_LT(Angle(copy.transform().localRotation(), AngleAxis(30.0f, axis::kRight)), 0.01f);
  EXPECT_EQ(copy.transform().localPosition(), Vector3(10, 0, 0));
}

TEST_F(Animators, ParametersAndStatesTheControllerLacksAreErrorLinesNamingTheObject) {
  LoadWolf();
  animator->SetBool("Walking", true);
  EXPECT_TRUE(animator->GetBool("Walking"));
  // Valid names must log nothing; otherwise the checks for error lines below would prove little.
  EXPECT_FALSE(test.log().Contains("Animator"));
  animator->SetBool("Running", true);
  // Walking exists but is a bool, so this is an error of type, unlike the unknown names on either
  // side of it.
  animator->SetTrigger("Walking");
  animator->Play("Fly");
  for (const char* fragment : {"\"Running\"", "\"Walking\" is not a trigger", "\"Fly\""}) {
    EXPECT_TRUE(test.log().Contains(fragment)) << fragment;
  }
  EXPECT_TRUE(test.log().Contains("Animator on /Wolf: "));
  // The failed calls are reported in the log only, and the animator goes on in the state it had.
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animators, AControllerNamedTwiceIsLoadedOnceForTheWorld) {
  ASSERT_TRUE(test.LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "Animator", "controller": "animations/enemy.json"}]},
    {"name": "B", "components": [{"type": "Animator", "controller": "animations/enemy.json"}]}]})"));
  Result<AnimatorControllerRef> byCode = animation->LoadController("animations/enemy.json");
  ASSERT_TRUE(byCode.ok()) << byCode.message();
  // Compares the addresses, so an equal controller loaded a second time would fail. The path asked
  // for by code must give the same object that the scene's two animators hold.
  EXPECT_EQ(world.Find("A")->GetComponent<Animator>()->controller.controller, byCode->controller);
  EXPECT_EQ(world.Find("B")->GetComponent<Animator>()->controller.controller, byCode->controller);
  EXPECT_EQ(animation->controllers().size(), 1u);
}

TEST_F(Animators, ASceneNamingAControllerThatCannotLoadFailsWithTheFileNamed) {
  // Well-formed JSON whose only mistake is an event method that no registered type has.
  test.assets().Write("animations/vanish.json",
                      R"({"states": [{"name": "Idle", "length": 1, "events": [{"time": 0, "method": "Vanish"}]}]})");
  struct Case {
    const char* controller;
    const char* named;  // what the message must name besides the field
  };
  // The values are raw JSON pasted into the scene, so the paths carry their own quotes and true
  // stands bare. They cover a file that does not exist, an unknown method, a path that climbs out
  // with "..", an absolute path and a value that is not a string.
  const Case cases[] = {
      {R"("animations/missing.json")", "animations/missing.json"},
      {R"("animations/vanish.json")", "animations/vanish.json"},
      {R"("animations/vanish.json")", "Vanish"},
      {R"("../enemy.json")", "../enemy.json"},
      {R"("/animations/enemy.json")", "/animations/enemy.json"},
      {"true", "a controller path"},
  };
  for (const Case& c : cases) {
    Status loaded = test.LoadSceneText(std::string(R"({"objects": [{"name": "Wolf", "components": [)"
                                                   R"({"type": "Animator", "controller": )") +
                                       c.controller + "}]}]}");
    ASSERT_FALSE(loaded.ok()) << c.controller;
    // The message must lead from the scene file through the component's field to the cause, so
    // someone editing the scene can find the line to change.
    EXPECT_NE(loaded.message().find("scenes/test.json"), std::string::npos) << loaded.message();
    EXPECT_NE(loaded.message().find("Animator.controller"), std::string::npos) << loaded.message();
    EXPECT_NE(loaded.message().find(c.named), std::string::npos) << loaded.message();
  }
}

}  // namespace
}  // namespace nf::testing
