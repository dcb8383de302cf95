/*
 * Drives AnimatorPlayback by hand, without a world, through the states of the fixture controller.
 * Each test loads a fresh playback, puts it in a state with Play or by setting parameters, and
 * then calls Advance with a time step. One Advance first takes a transition whose conditions hold,
 * then moves the current state's time on, and returns the events passed and the resulting pose.
 * Parameters therefore have to be set before the Advance that should see them. The expected frame
 * numbers follow from the fixture's event times and state lengths, so editing that file can change
 * them.
 */
#include "engine/animation/animator_playback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace nf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kFixture = ANIMATION_FIXTURE_DIR "/enemy.json";

bool KnownMethod(std::string_view method) {
  // The transparent comparator lets contains take a string_view without building a std::string for
  // each lookup.
  static const std::set<std::string, std::less<>> methods = {"Footstep", "Hit", "PlaySound", "Corpse"};
  return methods.contains(method);
}

AnimatorPlayback LoadFixture() {
  Result<std::shared_ptr<const AnimatorController>> controller = LoadAnimatorController(kFixture, KnownMethod);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
  // be used in a function that returns one.
  EXPECT_TRUE(controller.ok()) << controller.message();
  return AnimatorPlayback(*controller);
}

// Advances frame by frame until an event named `method` fires; returns the frame number (1-based).
int FramesUntil(AnimatorPlayback& playback, std::string_view method, float dt, int limit) {
  // Stops right after the Advance that fired the event, so a second call carries on from there and
  // counts from 1 again. A result of -1 means that the limit passed without the event.
  for (int frame = 1; frame <= limit; ++frame) {
    for (const AnimationEvent& event : playback.Advance(dt).events) {
      if (event.method == method) return frame;
    }
  }
  return -1;
}

// Keeps the firing order, so comparing the result with a vector checks both which events came and
// in what order.
std::vector<std::string> Methods(const AnimatorStep& step) {
  std::vector<std::string> methods;
  for (const AnimationEvent& event : step.events) methods.push_back(event.method);
  return methods;
}

TEST(AnimatorPlayback, StartsInTheEntryStateWithBoolsAtTheirDefaults) {
  AnimatorPlayback playback = LoadFixture();
  EXPECT_EQ(playback.currentStateName(), "Idle");
  EXPECT_EQ(playback.normalizedTime(), 0.0);
  ASSERT_TRUE(playback.GetBool("Walking").ok());
  EXPECT_FALSE(*playback.GetBool("Walking"));
}

TEST(AnimatorPlayback, AnEventFiresOnceWhenItsTimeIsPassed) {
  AnimatorPlayback playback = LoadFixture();
  // Play enters the state directly, with no trigger or transition, so the state's time counts from
  // 0 at the next Advance.
  ASSERT_TRUE(playback.Play("Attack").ok());
  // Hit is at 0.5055 s: frame 31 is the first to pass it at 60 frames a second.
  EXPECT_EQ(FramesUntil(playback, "Hit", kFrame, 100), 31);
  EXPECT_EQ(FramesUntil(playback, "Hit", kFrame, 300), -1) << "a one-shot state fires its events once";
}

TEST(AnimatorPlayback, SlowedTimeFiresTheEventTwentyTimesAsManyFramesLater) {
  AnimatorPlayback playback = LoadFixture();
  ASSERT_TRUE(playback.Play("Attack").ok());
  const AnimatorStep first = playback.Advance(kFrame * 0.05f);
  EXPECT_TRUE(first.events.empty());
  // At a twentieth of the speed a frame adds 1/1200 s, and 0.5055 × 1200 = 606.6, so frame 607
  // passes the event. The 1 counts the Advance made above.
  EXPECT_EQ(1 + FramesUntil(playback, "Hit", kFrame * 0.05f, 2000), 607);
  EXPECT_EQ(playback.currentStateName(), "Attack");
}

TEST(AnimatorPlayback, ZeroTimeAdvancesNothingAndFiresNothing) {
  AnimatorPlayback playback = LoadFixture();
  ASSERT_TRUE(playback.Play("Dead").ok());
  ASSERT_TRUE(playback.SetTrigger("Die").ok());
  // Dead has an event at its very start. A zero step must not fire it, however often it is
  // repeated, nor use it up: the first real frame still delivers it.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(playback.Advance(0.0f).events.empty());
  EXPECT_EQ(playback.normalizedTime(), 0.0);
  EXPECT_EQ(Methods(playback.Advance(kFrame)), std::vector<std::string>{"PlaySound"});
}

TEST(AnimatorPlayback, ALoopingStateFiresItsEventsAgainEveryPassInOrder) {
  AnimatorPlayback playback = LoadFixture();
  ASSERT_TRUE(playback.Play("Walk").ok());
  // Without this the Walk state would be left for Idle on the next Advance, as its transition back
  // needs Walking to be false.
  ASSERT_TRUE(playback.SetBool("Walking", true).ok());
  // One long step crosses two whole passes of 1 s and 0.6 s of a third. Each pass fires footsteps
  // 0 and 1, and the third has reached only footstep 0, which makes five.
  const AnimatorStep step = playback.Advance(2.6f);
  ASSERT_EQ(step.events.size(), 5u);
  const int expected[] = {0, 1, 0, 1, 0};
  for (std::size_t i = 0; i < step.events.size(); ++i) {
    EXPECT_EQ(step.events[i].method, "Footstep");
    EXPECT_EQ(std::get<int>(step.events[i].argument), expected[i]) << "event " << i;
  }
  // For a looping state the whole part counts the passes done, so the value grows past 1 instead
  // of wrapping.
  EXPECT_NEAR(playback.normalizedTime(), 2.6, 1e-6);

  int steps = 0;
  for (int frame = 0; frame < 240; ++frame) steps += static_cast<int>(playback.Advance(kFrame).events.size());
  EXPECT_EQ(steps, 8) << "four seconds of walking: two steps a second";
}

TEST(AnimatorPlayback, BoolConditionsMoveBetweenStatesBothWays) {
  AnimatorPlayback playback = LoadFixture();
  playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Idle");
  ASSERT_TRUE(playback.SetBool("Walking", true).ok());
  playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Walk");
  EXPECT_NEAR(playback.normalizedTime(), kFrame, 1e-6) << "the new state starts at 0 and runs this frame";
  playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Walk");
  ASSERT_TRUE(playback.SetBool("Walking", false).ok());
  playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Idle");
}

TEST(AnimatorPlayback, ATriggerIsConsumedByTheTransitionThatUsesIt) {
  AnimatorPlayback playback = LoadFixture();
  ASSERT_TRUE(playback.SetTrigger("Attack").ok());
  EXPECT_TRUE(*playback.IsTriggerSet("Attack"));
  playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Attack");
  EXPECT_FALSE(*playback.IsTriggerSet("Attack"));

  // The exit time (one pass, 0.8 s) takes it back to Idle, where it stays.
  int frames = 1;
  // The count starts at 1 for the Advance that entered Attack and already ran one frame of it.
  while (playback.currentStateName() == "Attack" && frames < 200) {
    playback.Advance(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 49) << "48 frames reach 0.8 s; the transition fires on the next advance";
  for (int i = 0; i < 120; ++i) playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Idle");

  // A reset trigger fires nothing.
  ASSERT_TRUE(playback.SetTrigger("Attack").ok());
  // The trigger is cleared before any Advance has looked at it, so no transition can see it.
  ASSERT_TRUE(playback.ResetTrigger("Attack").ok());
  playback.Advance(kFrame);
  EXPECT_EQ(playback.currentStateName(), "Idle");
}

TEST(AnimatorPlayback, AnAnyStateTransitionLeavesEveryStateButNeverReentersItsTarget) {
  struct Case {
    const char* start;
    bool walking;  // what keeps the state where it is
  };
  for (const Case& c : {Case{"Idle", false}, Case{"Walk", true}, Case{"Attack", false}}) {
    const std::string start = c.start;
    SCOPED_TRACE(start);
    AnimatorPlayback playback = LoadFixture();
    ASSERT_TRUE(playback.SetBool("Walking", c.walking).ok());
    ASSERT_TRUE(playback.Play(start).ok());
    // Shows that the state holds by itself, so the move to Dead below can only come from the
    // trigger.
    playback.Advance(0.1f);
    ASSERT_EQ(playback.currentStateName(), start);
    ASSERT_TRUE(playback.SetTrigger("Die").ok());
    // The same Advance takes the transition and runs the first frame of Dead, so the event at the
    // start of Dead is already in this step.
    const AnimatorStep step = playback.Advance(kFrame);
    EXPECT_EQ(playback.currentStateName(), "Dead");
    EXPECT_EQ(Methods(step), std::vector<std::string>{"PlaySound"});
    EXPECT_EQ(std::get<std::string>(step.events[0].argument), "scream");
    EXPECT_FALSE(*playback.IsTriggerSet("Die"));
  }
  AnimatorPlayback playback = LoadFixture();
  ASSERT_TRUE(playback.Play("Dead").ok());
  playback.Advance(0.5f);
  ASSERT_TRUE(playback.SetTrigger("Die").ok());
  playback.Advance(kFrame);
  // Dead lasts 1.5 s. A restart would give only one frame's worth, about 0.011, instead of about
  // 0.344.
  EXPECT_NEAR(playback.normalizedTime(), (0.5 + kFrame) / 1.5, 1e-6) << "no restart";
  EXPECT_TRUE(*playback.IsTriggerSet("Die")) << "a trigger no transition used stays set";
}

TEST(AnimatorPlayback, AOneShotStateFiresItsEndEventOnceAndHoldsItsFinalPose) {
  AnimatorPlayback playback = LoadFixture();
  ASSERT_TRUE(playback.Play("Dead").ok());
  int corpses = 0;
  AnimatorStep step;
  // 300 frames are 5 s, more than three times the length of Dead, so a repeated end event would
  // show.
  for (int frame = 0; frame < 300; ++frame) {
    step = playback.Advance(kFrame);
    for (const AnimationEvent& event : step.events) corpses += event.method == "Corpse";
  }
  EXPECT_EQ(corpses, 1);
  EXPECT_EQ(playback.normalizedTime(), 1.0);
  // Fallen 90° about X: the object's up axis lies flat along the Z axis.
  const Vector3 up = Rotate(step.pose.localRotation, axis::kUp);
  EXPECT_NEAR(up.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(up.z), 1.0f, 1e-5f);
}

TEST(AnimatorPlayback, PosesFollowTheirStatesTime) {
  AnimatorPlayback playback = LoadFixture();
  // Idle bobs 5 cm at 0.5 Hz: at rest at 0, highest at 1 s, at rest again at 2 s.
  EXPECT_NEAR(playback.Advance(1.0f).pose.localPosition.y, 0.05f, 1e-6f);
  EXPECT_NEAR(playback.Advance(1.0f).pose.localPosition.y, 0.0f, 1e-6f);

  // Play starts the state at 0, and the two steps read the lean at 0.15 s and 0.65 s: first 7.5°,
  // half of the 15° it has reached by the second.
  ASSERT_TRUE(playback.Play("Attack").ok());
  EXPECT_NEAR(Angle(playback.Advance(0.15f).pose.localRotation, IdentityRotation()), 7.5f, 1e-3f);
  EXPECT_NEAR(Angle(playback.Advance(0.5f).pose.localRotation, IdentityRotation()), 15.0f, 1e-3f);

  ASSERT_TRUE(playback.Play("Dead").ok());
  // The angle grows with the square of the time: 90° × 0.5² = 22.5°.
  EXPECT_NEAR(Angle(playback.Advance(0.5f).pose.localRotation, IdentityRotation()), 22.5f, 1e-3f)
      << "a fall gathers speed: a quarter of the angle at half the time";
}

TEST(AnimatorPlayback, NamesThatDoNotExistAreErrorsNamingTheFile) {
  AnimatorPlayback playback = LoadFixture();
  const Status play = playback.Play("Run");
  ASSERT_FALSE(play.ok());
  EXPECT_NE(play.message().find(std::string(kFixture) + ": Play names no state \"Run\""), std::string::npos)
      << play.message();
  // A failed Play leaves the playback in the state it was in.
  EXPECT_EQ(playback.currentStateName(), "Idle");

  const Status unknown = playback.SetBool("Running", true);
  ASSERT_FALSE(unknown.ok());
  EXPECT_NE(unknown.message().find("no bool parameter named \"Running\""), std::string::npos) << unknown.message();
  const Status wrongType = playback.SetTrigger("Walking");
  ASSERT_FALSE(wrongType.ok());
  EXPECT_NE(wrongType.message().find("\"Walking\" is not a trigger"), std::string::npos) << wrongType.message();
  // Die exists but is a trigger, so reading it as a bool is an error and not simply false.
  EXPECT_FALSE(playback.GetBool("Die").ok());
}

}  // namespace
}  // namespace nf
