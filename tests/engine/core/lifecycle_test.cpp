// The order in which the world calls a component's hooks, and how activation,
// enabling and removal change it.
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks when a component's hooks fire as objects are created, activated, enabled and destroyed.
// SetUp empties the process-wide journal and registers Recorder; AddRecorder then attaches
// labelled recorders whose hooks write "label.Hook" lines, and the tests compare those lines with
// the expected order. Some hooks run at once inside AddComponent, SetActive or SetEnabled, while
// others wait for test.Step() to run a frame, so the position of each Step call is part of what is
// tested. The world reference is initialised from the TestWorld member, which therefore has to be
// declared first.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    Recorder::Register(world.types());
  }
  Recorder& AddRecorder(GameObject& object, const std::string& label) {
    auto recorder = std::make_unique<Recorder>();
    // The label goes in before the component is attached, because on an active object Awake runs
    // inside AddComponent and writes it; set later, the first line would read "r.Awake".
    recorder->label = label;
    return static_cast<Recorder&>(object.AddComponent(std::move(recorder)));
  }
  TestWorld test;
  World& world = test.world();
};

TEST_F(Lifecycle, HooksRunAwakeEnableStartUpdateLateInOrder) {
  GameObject& object = world.CreateGameObject("A");
  AddRecorder(object, "a");
  // No frame has run yet: Awake and OnEnable come from AddComponent itself.
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
  test.Step();
  test.Step();
  // The first Step adds Start, Update and LateUpdate; the second adds just Update and LateUpdate,
  // as Start runs once.
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                              "a.LateUpdate"}));
}

TEST_F(Lifecycle, AnInactiveObjectIsNotAwakeUntilActivated) {
  GameObject& parent = world.CreateGameObject("Parent");
  parent.SetActive(false);
  GameObject& child = world.CreateGameObject("Child", &parent.transform());
  // The child's own flag is on, but its parent is inactive, so attaching the recorder wakes
  // nothing.
  Recorder& recorder = AddRecorder(child, "c");
  test.Step(3);
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(recorder.isAwake());

  parent.SetActive(true);
  // Activating the parent wakes the component beneath it inside the SetActive call, before the
  // next frame.
  EXPECT_EQ(Journal(), (Lines{"c.Awake", "c.OnEnable"}));
  test.Step();
  EXPECT_EQ(JournalOf("Start").size(), 1u);
  EXPECT_EQ(JournalOf("Update").size(), 1u);
}

TEST_F(Lifecycle, ADisabledBehaviourIsAwakeButStartsOnlyOnceEnabled) {
  GameObject& object = world.CreateGameObject("A");
  auto recorder = std::make_unique<Recorder>();
  recorder->label = "a";
  // Disabled while still unattached, so AddComponent runs Awake but leaves out OnEnable, and the
  // two frames that follow add neither Start nor Update.
  recorder->SetEnabled(false);
  Recorder& added = static_cast<Recorder&>(object.AddComponent(std::move(recorder)));
  test.Step(2);
  EXPECT_EQ(Journal(), (Lines{"a.Awake"}));
  added.SetEnabled(true);
  test.Step();
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesItWithoutASecondAwake) {
  GameObject& parent = world.CreateGameObject("Parent");
  GameObject& child = world.CreateGameObject("Child", &parent.transform());
  AddRecorder(parent, "p");
  AddRecorder(child, "c");
  test.Step();
  Journal().clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // activeSelf is the child's own flag and survives the parent's change, which is why the child
  // comes back when the parent does.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(Journal(), (Lines{"p.OnDisable", "c.OnDisable"}));
  test.Step();
  EXPECT_TRUE(JournalOf("Update").empty());
  parent.SetActive(true);
  // The journal was not cleared in between, so it holds both passes, each with the parent before
  // its child, and no further Awake.
  EXPECT_EQ(Journal(), (Lines{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
  GameObject& object = world.CreateGameObject("Doomed");
  GameObject& child = world.CreateGameObject("Child", &object.transform());
  Recorder& recorder = AddRecorder(object, "d");
  Ref<GameObject> objectRef(object);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recorderRef(recorder);
  test.Step();
  world.Destroy(object);
  EXPECT_TRUE(objectRef) << "removal waits for the end of the frame";
  test.Step();
  EXPECT_FALSE(objectRef);
  // The child was never named in a Destroy call; it goes because its parent does.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(JournalOf("OnDestroy"), (Lines{"d.OnDestroy"}));
  EXPECT_EQ(world.Find("Doomed"), nullptr);
}

// Removals here and there over several frames, with objects made in between: the rest
// keep their order, and each later removal takes the object it names.
TEST_F(Lifecycle, RemovalsAnywhereKeepTheOthersInOrderFrameAfterFrame) {
  std::vector<GameObject*> objects;
  for (const char* label : {"a", "b", "c", "d", "e", "f"}) {
    objects.push_back(&world.CreateGameObject(label));
    AddRecorder(*objects.back(), label);
  }
  test.Step();
  // The live labels go from a b c d e f to a c d f here, then to a c f g once d goes and g is
  // made, and to c f g after a is removed.
  world.Destroy(*objects[1]);
  world.Destroy(*objects[4]);
  test.Step();
  world.Destroy(*objects[3]);
  AddRecorder(world.CreateGameObject("g"), "g");
  test.Step();
  world.Destroy(*objects[0]);
  test.Step();
  // Earlier frames are dropped so that the comparison sees the Update lines of a single frame.
  Journal().clear();
  test.Step();
  EXPECT_EQ(JournalOf("Update"), (Lines{"c.Update", "f.Update", "g.Update"}));
  Lines found;
  for (Recorder* recorder : world.FindObjectsOfType<Recorder>()) found.push_back(recorder->label);
  EXPECT_EQ(found, (Lines{"c", "f", "g"}));
}

TEST_F(Lifecycle, DestroyWithADelayCountsScaledTime) {
  GameObject& object = world.CreateGameObject("Later");
  Ref<GameObject> ref(object);
  world.Destroy(object, 1.0f);
  test.StepSeconds(0.9);
  // 0.9 of the 1.0 scaled seconds have passed; the frozen 5 seconds add nothing, and the last 0.2
  // bring the total to 1.1, past the delay.
  EXPECT_TRUE(ref);
  world.time().timeScale = 0;
  test.StepSeconds(5);
  EXPECT_TRUE(ref) << "a delayed removal stands still at time scale 0";
  world.time().timeScale = 1;
  test.StepSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, RemovingAComponentLeavesTheObject) {
  GameObject& object = world.CreateGameObject("Keeper");
  Recorder& recorder = AddRecorder(object, "k");
  Ref<Recorder> ref(recorder);
  test.Step();
  world.Destroy(recorder);
  test.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  // The object itself outlives its component and keeps its address.
  EXPECT_EQ(world.Find("Keeper"), &object);
}

TEST_F(Lifecycle, FixedUpdateRunsOnceForEveryFiftiethOfAScaledSecond) {
  struct Counter : Behaviour {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
  };
  world.types().Register<Counter>("Counter");
  Counter& counter = world.CreateGameObject("Fixed").AddComponent<Counter>();
  test.Step();  // starts
  test.StepSeconds(1.0);
  // One scaled second holds 50 steps of 0.02; the tolerance of one allows for a step that falls
  // just across the edge of the measured time.
  EXPECT_NEAR(counter.fixedSteps, 50, 1);
  world.time().timeScale = 0;
  int before = counter.fixedSteps;
  test.StepSeconds(1.0);
  EXPECT_EQ(counter.fixedSteps, before) << "no fixed steps at time scale 0";
}

TEST_F(Lifecycle, FindingCoversActiveObjectsByNameTagTypeAndPath) {
  GameObject& root = world.CreateGameObject("Canvas");
  GameObject& panel = world.CreateGameObject("Panel", &root.transform());
  GameObject& button = world.CreateGameObject("OK", &panel.transform());
  button.tag = "Player";
  AddRecorder(button, "b");
  EXPECT_EQ(world.Find("OK"), &button);
  EXPECT_EQ(world.FindWithTag("Player"), &button);
  EXPECT_EQ(world.FindByPath("/Canvas/Panel/OK"), &button);
  EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
  // The panel is switched off rather than the button, so the searches must look at activity
  // through the hierarchy, not at the button's own flag.
  panel.SetActive(false);
  EXPECT_EQ(world.Find("OK"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world.FindByPath("/Canvas/Panel/OK"), &button) << "a path finds inactive objects too";
  EXPECT_EQ(world.FindByPath("/Canvas/Nothing"), nullptr);
}

}  // namespace
}  // namespace nf::testing
