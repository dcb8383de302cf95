// World::GetSystem: the first system of a type, a system found through a type it
// derives from, none for a type not added, and a system added after a lookup found none.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

struct Counter : FrameSystem {
  explicit Counter(int label) : label(label) {}
  int label;
};
struct StepCounter final : Counter {
  StepCounter() : Counter(3) {}
};
struct Absent final : FrameSystem {};
struct Later final : FrameSystem {};

TEST(SystemLookup, FindsTheFirstOfATypeAndWhatIsAddedAfterALookupFoundNone) {
  TestWorld test;
  World& world = test.world();
  EXPECT_EQ(world.GetSystem<Later>(), nullptr);
  Counter& first = world.AddSystem(std::make_unique<Counter>(1));
  world.AddSystem(std::make_unique<Counter>(2));
  StepCounter& derived = world.AddSystem(std::make_unique<StepCounter>());
  for (int ask = 0; ask < 2; ++ask) {
    SCOPED_TRACE(ask == 0 ? "first lookup" : "kept answer");
    EXPECT_EQ(world.GetSystem<Counter>(), &first);
    EXPECT_EQ(world.GetSystem<StepCounter>(), &derived);
    EXPECT_EQ(world.GetSystem<Absent>(), nullptr);
  }
  Later& later = world.AddSystem(std::make_unique<Later>());
  EXPECT_EQ(world.GetSystem<Later>(), &later);
  EXPECT_EQ(world.GetSystem<Counter>(), &first);
}

}  // namespace
}  // namespace nf::testing
