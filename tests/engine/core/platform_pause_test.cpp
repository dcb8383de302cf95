// The platform pause: while the window is unfocused or an ad covers the screen, a frame
// runs only the platform's part and no game clock moves; the game resumes where it stood.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Counts every game hook and keeps one sequence of each clock and a repeating call going.
class Ticker : public Behaviour {
 public:
  int starts = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0, invokes = 0;
  int scaledWaits = 0, realtimeWaits = 0, frameWaits = 0;

  void Start() override {
    // Start launches one waiting loop for each kind of clock plus the repeating call, so a single
    // component shows whether scaled time, real time, frame waits or invokes moved.
    ++starts;
    StartSequence(Scaled());
    StartSequence(Realtime());
    StartSequence(Frames());
    // The call is looked up by name, so it depends on "Tick" being registered as a method, as the
    // fixture does in SetUp.
    InvokeRepeating("Tick", 0.1f, 0.1f);
  }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void Tick() { ++invokes; }

 private:
  Sequence Scaled() {
    while (true) {
      // The loop has no end of its own; the counter goes up once per completed wait, so it
      // measures how often this clock let the sequence continue.
      co_await WaitForSeconds{0.05f};
      ++scaledWaits;
    }
  }
  Sequence Realtime() {
    while (true) {
      co_await WaitForSecondsRealtime{0.05f};
      ++realtimeWaits;
    }
  }
  Sequence Frames() {
    while (true) {
      co_await NextFrame{};
      ++frameWaits;
    }
  }
};

// A system that writes which of its phases ran, and can pause the world from its input.
class PhaseSystem final : public FrameSystem {
 public:
  explicit PhaseSystem(bool platform) : platform_(platform) {}
  void BeginFrame(World&) override { ++begins; }
  void ProcessInput(World& world) override {
    ++inputs;
    // The pause starts in the middle of a frame, from inside a phase, and not between two frames
    // as in the other tests.
    if (pauseAtInput) world.SetPlatformPause(PlatformPauseReason::AdCovers, true);
  }
  void Animate(World&) override { ++animates; }
  void Render(World&) override { ++renders; }
  void EndFrame(World&) override { ++ends; }
  void PlatformPauseChanged(World&, bool paused) override { changes.push_back(paused); }
  // This answer is the one difference between the two systems in the fixture: the one returning
  // true keeps its phases during a pause, the other is held.
  bool RunsDuringPlatformPause() const override { return platform_; }

  int begins = 0, inputs = 0, animates = 0, renders = 0, ends = 0;
  bool pauseAtInput = false;
  std::vector<bool> changes;

 private:
  bool platform_;
};

class PlatformPause : public ::testing::Test {
 protected:
  void SetUp() override {
    world.types().Register<Ticker>("Ticker", [](TypeBuilder<Ticker>& t) { t.Method("Tick", &Ticker::Tick); });
    ticker = &world.CreateGameObject("T").AddComponent<Ticker>();
    // The world takes ownership of both systems through the unique_ptr; the fixture keeps plain
    // pointers to read their counters, valid while the world holds them.
    platform = &world.AddSystem(std::make_unique<PhaseSystem>(true));
    game = &world.AddSystem(std::make_unique<PhaseSystem>(false));
  }

  struct Counts {
    int updates, lateUpdates, fixedUpdates, invokes, scaledWaits, realtimeWaits, frameWaits, gameInputs, animates;
    double time, unscaledTime, fixedTime;
    // The defaulted comparison covers each member and compares the doubles exactly, so equality
    // means that no counter or clock moved at all.
    bool operator==(const Counts&) const = default;
  };
  Counts Snapshot() const {
    const Time& t = world.time();
    // The values are matched to the members of Counts by position; two ints swapped here would
    // still compile, so a new member needs the same place in both lists.
    return {ticker->updates, ticker->lateUpdates, ticker->fixedUpdates, ticker->invokes, ticker->scaledWaits,
            ticker->realtimeWaits, ticker->frameWaits, game->inputs, game->animates, t.time, t.unscaledTime,
            t.fixedTime};
  }

  TestWorld test;
  World& world = test.world();
  Ticker* ticker = nullptr;
  PhaseSystem* platform = nullptr;
  PhaseSystem* game = nullptr;
};

TEST_F(PlatformPause, NoGamePhaseOrClockMovesWhilePausedAndFramesAreStillCounted) {
  test.Step(30);
  const Counts before = Snapshot();
  const int frames = world.time().frameCount;
  const int platformInputs = platform->inputs, renders = platform->renders, ends = platform->ends;
  // Changed just before the pause to show that pausing leaves the game's own time scale alone: it
  // is still 0.5 afterwards.
  world.time().timeScale = 0.5f;
  world.SetApplicationFocus(false);
  test.Step(60);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(world.time().frameCount, frames + 60);
  EXPECT_EQ(world.time().deltaTime, 0);
  EXPECT_EQ(world.time().unscaledDeltaTime, 0);
  EXPECT_EQ(world.time().timeScale, 0.5f) << "the game's own pause is not the platform's";
  // The platform's part goes on: devices, drawing, the end of frame.
  EXPECT_EQ(platform->inputs, platformInputs + 60);
  EXPECT_EQ(platform->renders, renders + 60);
  EXPECT_EQ(platform->ends, ends + 60);
  // BeginFrame is not split between the systems: both have seen the same number of calls, pause
  // included.
  EXPECT_EQ(game->begins, platform->begins);
}

TEST_F(PlatformPause, MainThreadWorkStillArrivesInOrder) {
  test.Step();
  world.SetPlatformPause(PlatformPauseReason::AdCovers, true);
  std::vector<int> heard;
  // Each task captures its own copy of i but shares the vector by reference, so the vector must
  // outlive the Step that runs them.
  for (int i = 0; i < 3; ++i) world.mainThread().Post([&heard, i] { heard.push_back(i); });
  test.Step();
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 2}));
}

TEST_F(PlatformPause, TheGameResumesWithOneFramesTimeNotTheTimeSpentPaused) {
  test.Step(10);
  world.SetApplicationFocus(false);
  test.Step(5);
  world.SetApplicationFocus(true);
  const double timeBefore = world.time().time;
  world.RunFrame(4.0);  // the wall clock ran on while the window was away
  // Four seconds are passed in, yet the first frame after the pause counts as one ordinary frame;
  // without this the game would leap ahead by the time spent away.
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, static_cast<float>(TestWorld::kFrameSeconds));
  EXPECT_NEAR(world.time().time - timeBefore, TestWorld::kFrameSeconds, 1e-6);
  world.RunFrame(4.0);  // after that frame, frames last what they last
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 4.0f);
}

TEST_F(PlatformPause, APausedWorldResumesExactlyWhereAnUnpausedOneStands) {
  TestWorld other;
  other.world().types().Register<Ticker>("Ticker", [](TypeBuilder<Ticker>& t) { t.Method("Tick", &Ticker::Tick); });
  Ticker& steady = other.world().CreateGameObject("T").AddComponent<Ticker>();
  test.Step(20);
  world.SetPlatformPause(PlatformPauseReason::AdCovers, true);
  test.Step(45);
  world.SetPlatformPause(PlatformPauseReason::AdCovers, false);
  test.Step(20);
  // This world runs 20 + 20 = 40 frames without a pause, against 85 in the fixture's world, of
  // which 45 were paused; counters and clocks must still agree.
  other.Step(40);
  EXPECT_EQ(ticker->updates, steady.updates);
  EXPECT_EQ(ticker->fixedUpdates, steady.fixedUpdates);
  EXPECT_EQ(ticker->scaledWaits, steady.scaledWaits);
  EXPECT_EQ(ticker->realtimeWaits, steady.realtimeWaits);
  EXPECT_EQ(ticker->invokes, steady.invokes);
  EXPECT_DOUBLE_EQ(world.time().time, other.world().time().time);
  EXPECT_DOUBLE_EQ(world.time().unscaledTime, other.world().time().unscaledTime);
}

TEST_F(PlatformPause, APauseThatBeginsInTheInputPhaseHoldsTheRestOfThatFrame) {
  test.Step(5);
  const Counts before = Snapshot();
  platform->pauseAtInput = true;
  test.Step();
  Counts after = Snapshot();
  // Fields are compared one at a time and gameInputs is left out, since the pause begins within
  // the input phase itself.
  EXPECT_EQ(after.updates, before.updates);
  EXPECT_EQ(after.animates, before.animates);
  EXPECT_DOUBLE_EQ(after.time, before.time);
  EXPECT_DOUBLE_EQ(after.unscaledTime, before.unscaledTime);
  EXPECT_TRUE(world.platformPaused());
}

TEST_F(PlatformPause, EveryReasonMustEndBeforeTheGameGoesOn) {
  test.Step();
  world.SetPlatformPause(PlatformPauseReason::AdCovers, true);
  world.SetApplicationFocus(false);
  world.SetApplicationFocus(true);
  EXPECT_TRUE(world.platformPaused()) << "the ad still covers the screen";
  world.SetPlatformPause(PlatformPauseReason::AdCovers, false);
  EXPECT_FALSE(world.platformPaused());
  // Two entries for two overlapping reasons: systems are told when the first reason begins and
  // when the last one ends, not about changes in between.
  EXPECT_EQ(platform->changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace nf::testing
