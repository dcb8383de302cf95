// Timed sequences and delayed calls: which clock they count, when they resume, and
// how they end with their owner.
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Runs small coroutines in a test world and counts how often they get past a wait. Each test
// starts one through StartSequence, steps the world by frames or seconds, and reads the counters
// that Waiter's coroutines raise after a co_await. The tests further down do the same with a
// Recorder's counter for calls scheduled by name and for messages sent to an object.
class Waiter : public Behaviour {
 public:
  int resumed = 0;
  // Holds -1 until a scaled wait ends, so a wait that never resumed cannot pass for one that ended
  // in the expected frame.
  int frameOfResume = -1;
  int children = 0;

  Sequence WaitScaled(float seconds) {
    co_await WaitForSeconds{seconds};
    ++resumed;
    frameOfResume = time().frameCount;
  }
  Sequence WaitRealtime(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    ++resumed;
  }
  Sequence EveryFrame() {
    while (true) {
      co_await NextFrame{};
      ++resumed;
    }
  }
  // The child is started, not awaited: resumed rises in the same frame, while the child is still
  // in its half-second wait.
  Sequence Parent() {
    co_await NextFrame{};
    StartSequence(Child());
    ++resumed;
  }
  Sequence Child() {
    ++children;
    co_await WaitForSeconds{0.5f};
    ++children;
  }
  Sequence DeactivateSelf() {
    co_await NextFrame{};
    gameObject().SetActive(false);
    ++resumed;  // runs on to the next wait, then ends
    co_await NextFrame{};
    ++resumed;
  }
};

class Sequences : public ::testing::Test {
 protected:
  void SetUp() override {
    // EveryFrame is registered under its name because one test reaches it through SendMessage
    // instead of a direct call.
    world.types().Register<Waiter>("Waiter", [](TypeBuilder<Waiter>& t) { t.Method("EveryFrame", &Waiter::EveryFrame); });
    Recorder::Register(world.types());
    waiter = &world.CreateGameObject("W").AddComponent<Waiter>();
  }
  TestWorld test;
  World& world = test.world();
  Waiter* waiter = nullptr;
};

// Time scale, then: seconds of real time to step, whether a 1-second scaled wait ended.
struct ScaleCase {
  float timeScale;
  double realSeconds;
  bool expectResumed;
};

class ScaledWaits : public Sequences, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledWaits, AScaledWaitCountsGameTime) {
  const ScaleCase& c = GetParam();
  world.time().timeScale = c.timeScale;
  waiter->StartSequence(waiter->WaitScaled(1.0f));
  test.StepSeconds(c.realSeconds);
  EXPECT_EQ(waiter->resumed, c.expectResumed ? 1 : 0);
}

// The scaled rows stay on either side of one game second: 19.0 s × 0.05 = 0.95 has not ended the
// wait, 20.2 s × 0.05 = 1.01 has.
INSTANTIATE_TEST_SUITE_P(TimeScales, ScaledWaits,
                         ::testing::Values(ScaleCase{1, 0.95, false}, ScaleCase{1, 1.05, true},
                                           ScaleCase{0, 100, false}, ScaleCase{0.05f, 19.0, false},
                                           ScaleCase{0.05f, 20.2, true}));

TEST_F(Sequences, FrameWaitsAndRealtimeWaitsGoOnAtTimeScaleZero) {
  world.time().timeScale = 0;
  waiter->StartSequence(waiter->EveryFrame());
  // Ten frames give exactly ten resumes: the start only runs up to the first NextFrame, and each
  // step then passes one wait.
  test.Step(10);
  EXPECT_EQ(waiter->resumed, 10);

  Waiter& realtime = world.CreateGameObject("R").AddComponent<Waiter>();
  realtime.StartSequence(realtime.WaitRealtime(0.5f));
  test.StepSeconds(0.45);
  EXPECT_EQ(realtime.resumed, 0);
  test.StepSeconds(0.1);
  EXPECT_EQ(realtime.resumed, 1);
}

TEST_F(Sequences, AZeroWaitResumesInTheNextFrameNotTheSame) {
  test.Step();
  int started = world.time().frameCount;
  waiter->StartSequence(waiter->WaitScaled(0));
  // The start already ran the coroutine up to its wait, so 0 here shows that a wait of zero
  // seconds still suspends.
  EXPECT_EQ(waiter->resumed, 0);
  test.Step();
  EXPECT_EQ(waiter->frameOfResume, started + 1);
}

TEST_F(Sequences, ASequenceStartedFromASequenceRunsAtOnceAndOnItsOwn) {
  waiter->StartSequence(waiter->Parent());
  test.Step();
  EXPECT_EQ(waiter->resumed, 1);
  EXPECT_EQ(waiter->children, 1) << "the child ran up to its first wait when started";
  test.StepSeconds(0.6);
  EXPECT_EQ(waiter->children, 2);
}

TEST_F(Sequences, DeactivatingTheOwnerStopsItsSequencesEvenFromInside) {
  waiter->StartSequence(waiter->EveryFrame());
  Waiter& self = world.CreateGameObject("Self").AddComponent<Waiter>();
  self.StartSequence(self.DeactivateSelf());
  // The first step resumes the sequence, which deactivates its own object and counts 1. The second
  // step would make it 2 if the sequence had survived its next wait.
  test.Step(2);
  EXPECT_EQ(self.resumed, 1) << "the sequence ran to its next wait and ended there";
  int before = waiter->resumed;
  waiter->gameObject().SetActive(false);
  test.Step(3);
  EXPECT_EQ(waiter->resumed, before);
  waiter->gameObject().SetActive(true);
  test.Step(3);
  EXPECT_EQ(waiter->resumed, before) << "reactivation does not bring stopped sequences back";
  EXPECT_EQ(world.sequences().runningCount(), 0u);
}

TEST_F(Sequences, StopAllSequencesAndRemovalEndThem) {
  waiter->StartSequence(waiter->EveryFrame());
  waiter->StopAllSequences();
  // Stopped before any frame passed, the sequence had only reached its first wait, so a single
  // count would mean it was still resumed.
  test.Step(2);
  EXPECT_EQ(waiter->resumed, 0);

  waiter->StartSequence(waiter->EveryFrame());
  world.Destroy(waiter->gameObject());
  // The running count is read two frames after Destroy, so the test does not require the sequences
  // to end within the call itself.
  test.Step(2);
  EXPECT_EQ(world.sequences().runningCount(), 0u);
}

TEST_F(Sequences, StartingOnAnInactiveObjectIsAnErrorAndDropsIt) {
  waiter->gameObject().SetActive(false);
  waiter->StartSequence(waiter->EveryFrame());
  EXPECT_TRUE(test.log().Contains("couldn't be started because the game object 'W' is inactive"));
  EXPECT_EQ(world.sequences().runningCount(), 0u);
}

TEST_F(Sequences, AMethodReturningASequenceStartsItWhenCalledByName) {
  waiter->gameObject().SendMessage("EveryFrame");
  test.Step(2);
  EXPECT_EQ(waiter->resumed, 2);
}

// ---- delayed and repeating calls ----

class Invokes : public Sequences {
 protected:
  void SetUp() override {
    // The base set-up must come first: it registers Recorder, which is added on the next line.
    Sequences::SetUp();
    recorder = &world.CreateGameObject("Calls").AddComponent<Recorder>();
    test.Step();
  }
  Recorder* recorder = nullptr;
};

TEST_F(Invokes, InvokeRepeatingCallsFirstAfterTheDelayThenEveryPeriod) {
  // Calls fall due at 3, 18, 33 and 48 s. The steps below read the counter at 2.9, 3.1, 17.9 and
  // 18.3 s, and then at 48.3 s, where two more calls make it 4.
  recorder->InvokeRepeating("Ping", 3.0f, 15.0f);
  test.StepSeconds(2.9);
  EXPECT_EQ(recorder->counter, 0);
  test.StepSeconds(0.2);
  EXPECT_EQ(recorder->counter, 1);
  test.StepSeconds(14.8);
  EXPECT_EQ(recorder->counter, 1);
  test.StepSeconds(0.4);
  EXPECT_EQ(recorder->counter, 2);
  test.StepSeconds(30);
  EXPECT_EQ(recorder->counter, 4);
  EXPECT_TRUE(recorder->IsInvoking("Ping"));
  recorder->CancelInvoke("Ping");
  test.StepSeconds(30);
  EXPECT_EQ(recorder->counter, 4);
  EXPECT_FALSE(recorder->IsInvoking("Ping"));
}

TEST_F(Invokes, DelayedCallsStandStillAtTimeScaleZeroAndGoOnWhileInactive) {
  recorder->Invoke("Ping", 1.0f);
  world.time().timeScale = 0;
  // Three real seconds at scale 0 use up none of the one-second delay, so the call still needs the
  // 1.1 s stepped after the scale is back at 1.
  test.StepSeconds(3);
  EXPECT_EQ(recorder->counter, 0);
  world.time().timeScale = 1;
  recorder->gameObject().SetActive(false);
  test.StepSeconds(1.1);
  EXPECT_EQ(recorder->counter, 1);
  test.StepSeconds(2);
  EXPECT_EQ(recorder->counter, 1) << "a plain Invoke calls once";
}

TEST_F(Invokes, AnUnknownMethodIsAnErrorLineAndRemovalCancels) {
  recorder->Invoke("NoSuchMethod", 0.1f);
  test.StepSeconds(0.2);
  EXPECT_TRUE(test.log().Contains("Recorder.NoSuchMethod couldn't be called"));
  recorder->InvokeRepeating("Ping", 0.1f, 0.1f);
  // Only the component is destroyed, not its object. The repeating call would fall due about ten
  // times in the second that follows.
  world.Destroy(*recorder);
  test.StepSeconds(1);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
}

// ---- messages by name ----

TEST_F(Invokes, SendMessageCallsEveryReceiverAndToleratesNoneWhenAsked) {
  GameObject& target = recorder->gameObject();
  // Two receivers on one object: a send that stopped at the first would leave this counter at 0.
  Recorder& second = target.AddComponent<Recorder>();
  target.SendMessage("Add", 5);
  EXPECT_EQ(recorder->counter, 5);
  EXPECT_EQ(second.counter, 5);
  target.SendMessage("Scale", 2);  // an int reaches a float parameter
  EXPECT_FLOAT_EQ(recorder->amount, 2.0f);

  // Clearing first lets the check for an empty log speak for the next send alone.
  test.log().ClearCaptured();
  target.SendMessage("OnHit", {}, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(test.log().Captured().empty());
  target.SendMessage("OnHit");
  EXPECT_TRUE(test.log().Contains("SendMessage OnHit has no receiver"));
  target.SendMessage("Add", std::string("five"));
  EXPECT_TRUE(test.log().Contains("argument of another type"));
}

}  // namespace
}  // namespace nf::testing
