/*
 * Drives NavCrowd over the small fixture level and checks what agents do there. A test adds
 * agents, gives them destinations, advances time through Update and then reads positions,
 * velocities and destinations back. Tests on the Crowd fixture begin with a fresh crowd_; those
 * that compare two crowds or vary the settings create further crowds of their own. Refusals are
 * checked by their message too, so an error has to name the field or point that caused it.
 */
#include "engine/navigation/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/engine/navigation/nav_fixture.h"

namespace nf::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Crowd : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<NavCrowd> crowd = NavCrowd::Create(FixtureMesh());
    ASSERT_TRUE(crowd.ok()) << crowd.message();
    crowd_.emplace(std::move(*crowd));
  }

  NavAgentId Add(Vector3 position, float stoppingDistance = 0) { return AddTo(*crowd_, position, stoppingDistance); }
  // Static and handed its crowd, so tests can fill crowds other than crowd_ with the same kind of
  // agent. Radius and height match the agent size the fixture mesh is built for.
  static NavAgentId AddTo(NavCrowd& crowd, Vector3 position, float stoppingDistance = 0) {
    NavAgentDef def;
    def.position = position;
    def.radius = 0.4f;
    def.height = 1.8f;
    def.stoppingDistance = stoppingDistance;
    Result<NavAgentId> id = crowd.AddAgent(def);
    // gtest's ASSERT macros need a function returning void, so a failure here is recorded and the
    // test goes on with a default id.
    EXPECT_TRUE(id.ok()) << (id.ok() ? "" : id.message());
    return id.ok() ? *id : NavAgentId{};
  }

  // Time is counted in kFrame steps whatever dt is, so dt changes only what each update is told.
  // Run(2.0f, 0.0f) therefore makes about 120 updates of zero length; a loop advancing by dt would
  // never end.
  void Run(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds; t += kFrame) crowd_->Update(dt);
  }

  // Empty until SetUp gets a crowd. gtest skips the test body after a fatal failure in SetUp, so
  // tests dereference it without checking.
  std::optional<NavCrowd> crowd_;
};

TEST_F(Crowd, AnAgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavAgentId agent = Add(kStart, 1.5f);
  ASSERT_TRUE(crowd_->SetDestination(agent, kGoal).ok());
  EXPECT_TRUE(crowd_->HasPath(agent));
  // The wall ends 4 m aside and the agent keeps 0.4 m clear, so each half of the way is about
  // √(4.4² + 6²) = 7.44 m, 14.9 m in all. The tolerance leaves room for the wall's thickness.
  EXPECT_NEAR(crowd_->RemainingDistance(agent), 2 * std::sqrt(4.4f * 4.4f + 6.0f * 6.0f), 0.5f);
  crowd_->Update(kFrame);
  // Both ends of the wall are equally far from the start, so the absolute value accepts either
  // side.
  EXPECT_GT(std::abs(crowd_->SteeringTarget(agent).x), 4.0f) << "heading for an end of the wall";

  float farthestAside = 0;
  // 20 seconds for a walk of about 15 m, which takes under 5 at 3.5 m/s; the rest lets the agent
  // brake and settle before the checks below.
  for (int frame = 0; frame < 20 * 60; ++frame) {
    crowd_->Update(kFrame);
    Vector3 position = crowd_->Position(agent);
    // Its centre keeps (nearly) its radius from the wall.
    ASSERT_GT(FootprintDistance(position, kWallCenter, kWallSize), 0.35f) << "frame " << frame;
    farthestAside = std::max(farthestAside, std::abs(position.x));
  }
  EXPECT_GT(farthestAside, 4.3f);
  float distance = Distance(crowd_->Position(agent), kGoal);
  EXPECT_LE(distance, 1.5f);
  EXPECT_GT(distance, 0.3f) << "it stopped short, not at the goal";
  EXPECT_LT(Magnitude(crowd_->Velocity(agent)), 0.01f);
  EXPECT_LE(crowd_->RemainingDistance(agent), 1.5f);
  EXPECT_NEAR(Distance(crowd_->Destination(agent), kGoal), 0, 0.05f);
}

// A patrol asks for its waypoint every frame; that must walk exactly as asking once,
// and turn back at once when the waypoint changes.
TEST_F(Crowd, AskingForTheSameDestinationEveryFrameWalksAsAskingOnce) {
  // A crowd of its own, so the two agents can share a start without pushing each other aside.
  Result<NavCrowd> other = NavCrowd::Create(FixtureMesh());
  ASSERT_TRUE(other.ok()) << other.message();
  NavAgentId once = Add(kStart);
  NavAgentId everyFrame = AddTo(*other, kStart);
  // In 4 seconds an agent covers at most 14 m of the 14.9 m path, so the turn comes while it is
  // still walking.
  constexpr int kTurnBack = 4 * 60;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    const Vector3 waypoint = frame < kTurnBack ? kGoal : kStart;
    if (frame == 0 || frame == kTurnBack) {
      ASSERT_TRUE(crowd_->SetDestination(once, waypoint).ok());
    }
    ASSERT_TRUE(other->SetDestination(everyFrame, waypoint).ok());
    crowd_->Update(kFrame);
    other->Update(kFrame);
    ASSERT_EQ(other->Position(everyFrame), crowd_->Position(once)) << "frame " << frame;
  }
}

// The crowd steers 30 times a second whatever the frame rate: agents at any frame time
// walk as far in the same time, glide (move every frame of a walk, never backwards)
// and, with steering on every update, walk much the same.
TEST_F(Crowd, AgentsWalkAlikeAndGlideAtAnyFrameRate) {
  struct Case {
    const char* what;
    float frame;
    float stepRate;
  };
  // A stepRate of 0 stands for steering on every update.
  const Case cases[] = {{"60 fps", 1.0f / 60, 30}, {"144 fps", 1.0f / 144, 30}, {"30 fps", 1.0f / 30, 30},
                        {"7 fps", 1.0f / 7, 30},   {"half-second frames", 0.5f, 30},
                        {"60 fps, a step each", 1.0f / 60, 0}};
  constexpr float kWalk = 2.5f;  // seconds: still on the way along the wall
  std::optional<float> walkedAt60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavCrowdSettings settings;
    settings.stepRate = c.stepRate;
    Result<NavCrowd> created = NavCrowd::Create(FixtureMesh(), settings);
    ASSERT_TRUE(created.ok()) << created.message();
    NavCrowd& crowd = *created;
    NavAgentId agent = AddTo(crowd, kStart);
    ASSERT_TRUE(crowd.SetDestination(agent, kGoal).ok());
    const Vector3 start = crowd.Position(agent);
    Vector3 last = start;
    float walked = 0;
    // Rounded, because the quotient may fall just below a whole number. At 7 fps it is about 17.5,
    // so that walk is half a frame (0.07 s) off 2.5 seconds, well inside the 10% allowed below.
    const int frames = static_cast<int>(std::lround(kWalk / c.frame));
    for (int frame = 0; frame < frames; ++frame) {
      crowd.Update(c.frame);
      const Vector3 now = crowd.Position(agent);
      const float moved = Distance(now, last);
      // The first update, which starts from rest, and the two cases with frames longer than 0.1 s
      // are exempt.
      if (frame > 0 && c.frame < 0.1f) {
        EXPECT_GT(moved, 0.0f) << "frame " << frame << " stood still";
      }
      // At 60 fps the limit is about 0.061 m. A whole steering step shown in one frame would be
      // 3.5 / 30 = 0.117 m and fail.
      EXPECT_LE(moved, 3.6f * c.frame + 1e-3f) << "frame " << frame << " jumped";
      walked += moved;
      last = now;
    }
    // The first case sets the yardstick for the others, so 60 fps has to stay at the head of the
    // table.
    if (!walkedAt60) walkedAt60 = walked;
    EXPECT_NEAR(walked, *walkedAt60, 0.1f * *walkedAt60);
  }
}

TEST(CrowdSettings, AStepRateOutsideZeroToAThousandIsRefusedByName) {
  // NaN compares false with everything, so a check written only as "too low or too high" would let
  // it through.
  for (float rate : {-1.0f, 5000.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(rate);
    NavCrowdSettings settings;
    settings.stepRate = rate;
    Result<NavCrowd> created = NavCrowd::Create(FixtureMesh(), settings);
    ASSERT_FALSE(created.ok());
    EXPECT_NE(created.message().find("stepRate"), std::string::npos) << created.message();
  }
}

TEST_F(Crowd, NobodyMovesWhileScaledTimeStandsStill) {
  NavAgentId walker = Add(kStart);
  ASSERT_TRUE(crowd_->SetDestination(walker, kGoal).ok());
  // Two agents placed on top of each other would be pushed apart by any update.
  NavAgentId a = Add({-5, 0, 5});
  NavAgentId b = Add({-5, 0, 5.1f});
  // Gets the walker under way first, so that the zero-length updates have a motion to freeze.
  Run(0.5f);
  std::vector<Vector3> before = {crowd_->Position(walker), crowd_->Position(a), crowd_->Position(b)};
  Run(2.0f, 0.0f);
  std::vector<Vector3> after = {crowd_->Position(walker), crowd_->Position(a), crowd_->Position(b)};
  EXPECT_EQ(after, before);
}

TEST_F(Crowd, AStoppedAgentHoldsItsPlaceAndGoesOnWhenReleased) {
  NavAgentId agent = Add({-8, 0, -6});
  ASSERT_TRUE(crowd_->SetDestination(agent, {8, 0, -6}).ok());
  Run(1.0f);
  crowd_->SetStopped(agent, true);
  EXPECT_TRUE(crowd_->IsStopped(agent));
  Run(1.0f);  // 3.5 m/s braking at 8 m/s² takes under half a second
  Vector3 held = crowd_->Position(agent);
  Run(1.0f);
  EXPECT_LT(Distance(crowd_->Position(agent), held), 0.01f);
  // The destination is not given again: stopping must have kept it.
  crowd_->SetStopped(agent, false);
  Run(1.0f);
  EXPECT_GT(Distance(crowd_->Position(agent), held), 1.0f);
}

TEST_F(Crowd, AnOffMeshDestinationSnapsToTheNearestReachablePoint) {
  NavAgentId agent = Add(kStart);
  struct Case {
    const char* name;
    Vector3 destination;
    Vector3 expected;
    float tolerance;
  };
  // The floor ends at z = 10 and the crate's near face is at x = 4.5. Taking off the 0.4 m radius
  // gives 9.6 and 4.1; the tolerances cover the mesh's coarser outline.
  const Case cases[] = {
      {"past the floor's edge", {0, 0, 12}, {0, 0, 9.5f}, 0.15f},
      {"above the floor", {-3, 2, -3}, {-3, 0, -3}, 0.05f},
      {"on the crate top, which no agent reaches", {5, 1.5f, 6}, {4.1f, 0, 6}, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(crowd_->SetDestination(agent, c.destination).ok());
    EXPECT_NEAR(Distance(crowd_->Destination(agent), c.expected), 0, c.tolerance)
        << crowd_->Destination(agent).x << ", " << crowd_->Destination(agent).y << ", "
        << crowd_->Destination(agent).z;
  }
  // 30 m past the edge is refused, where 2 m past it was snapped.
  Status tooFar = crowd_->SetDestination(agent, {0, 0, 40});
  ASSERT_FALSE(tooFar.ok());
  EXPECT_NE(tooFar.message().find("(0, 0, 40)"), std::string::npos) << tooFar.message();
}

TEST_F(Crowd, AgentsSentToOnePointEachSnapItWithinThePartOfTheMeshTheyStandOn) {
  // The crate top is a part of the mesh of its own: an agent put there reaches its own
  // nearest point, the others theirs on the floor, whichever asked first.
  NavAgentId onFloor = Add(kStart);
  NavAgentId onCrate = Add({6, 1.5f, 6});
  NavAgentId alsoOnFloor = Add({-4, 0, -6});
  const Vector3 point{5, 1.5f, 6};
  // One floor agent asks before the crate's agent and one after it, so an answer carried over from
  // the previous request for this same point would show.
  for (NavAgentId agent : {onFloor, onCrate, alsoOnFloor}) ASSERT_TRUE(crowd_->SetDestination(agent, point).ok());
  EXPECT_NEAR(Distance(crowd_->Destination(onCrate), point), 0, 0.2f);
  for (NavAgentId agent : {onFloor, alsoOnFloor}) {
    EXPECT_NEAR(Distance(crowd_->Destination(agent), {4.1f, 0, 6}), 0, 0.2f);
  }
}

TEST_F(Crowd, AnAgentThatCannotBePlacedIsRefused) {
  NavAgentDef offMesh;
  // 20 m beyond the floor's edge.
  offMesh.position = {0, 0, 30};
  Result<NavAgentId> refused = crowd_->AddAgent(offMesh);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("no navigation mesh"), std::string::npos) << refused.message();
  EXPECT_NE(refused.message().find("(0, 0, 30)"), std::string::npos) << refused.message();

  NavAgentDef tooWide;
  tooWide.radius = 3;
  Result<NavAgentId> wide = crowd_->AddAgent(tooWide);
  ASSERT_FALSE(wide.ok());
  EXPECT_NE(wide.message().find("radius"), std::string::npos) << wide.message();
}

TEST_F(Crowd, ARemovedAgentsIdGoesStaleEvenWhenItsSlotIsReused) {
  NavAgentId first = Add(kStart);
  crowd_->RemoveAgent(first);
  NavAgentId second = Add(kGoal);
  // Without the reuse the next check would prove little: with equal indices, IsValid has to tell
  // the ids apart by something else in them.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(crowd_->IsValid(first));
  EXPECT_TRUE(crowd_->IsValid(second));
  EXPECT_NEAR(Distance(crowd_->Position(second), kGoal), 0, 0.05f);
}

TEST_F(Crowd, AgentsSentToOnePointKeepApart) {
  // The first agent already stands on the shared point; the others come from 2.8 m away on either
  // side.
  std::vector<NavAgentId> agents = {Add({-6, 0, -6}), Add({-4, 0, -8}), Add({-8, 0, -4})};
  for (NavAgentId agent : agents) ASSERT_TRUE(crowd_->SetDestination(agent, {-6, 0, -6}).ok());
  Run(5.0f);
  for (std::size_t i = 0; i < agents.size(); ++i) {
    // Starting at i + 1 visits each pair once and never measures an agent against itself. Two
    // radii make 0.8 m, so 0.7 allows a slight overlap.
    for (std::size_t j = i + 1; j < agents.size(); ++j) {
      EXPECT_GT(Distance(crowd_->Position(agents[i]), crowd_->Position(agents[j])), 0.7f) << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace nf::test
