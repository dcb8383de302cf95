// RebuildTopDown against Bullet's own btDbvt::optimizeTopDown: the same tree, node for
// node, from the same leaves, for boxes spread at random and for boxes whose pair
// costs tie everywhere (equal boxes on a grid, boxes all alike), around the sizes where
// Bullet switches from splitting to pairing.
#include "engine/physics/dbvt_rebuild.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nf {
namespace {

enum class Layout { Random, Grid, AllAlike };

struct Case {
  int leaves;
  Layout layout;
  int bottomUpLeaves;
};

// Inserts the case's leaves one by one, which leaves the tree unbalanced; each leaf's
// data points at its tag.
void Fill(btDbvt& tree, const Case& c, std::vector<int>& tags) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<btScalar>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < c.leaves; ++i) {
    btVector3 centre(0, 0, 0);
    btVector3 half(0, 0, 0);
    switch (c.layout) {
      case Layout::Random:
        centre = btVector3(100 * next() - 50, 10 * next(), 100 * next() - 50);
        half = btVector3(0.2f + 3 * next(), 0.2f + 2 * next(), 0.2f + 3 * next());
        break;
      case Layout::Grid:
        centre = btVector3(static_cast<btScalar>(i % 16) * 2, 0, static_cast<btScalar>(i / 16) * 2);
        half = btVector3(1, 1, 1);
        break;
      case Layout::AllAlike:
        centre = btVector3(3, 1, -2);
        half = btVector3(0.5f, 0.5f, 0.5f);
        break;
    }
    tags[static_cast<std::size_t>(i)] = i;
    tree.insert(btDbvtVolume::FromCE(centre, half), &tags[static_cast<std::size_t>(i)]);
  }
}

// Where the two trees first differ, as a path of child indices from the root; empty
// when they are the same.
std::string FirstDifference(const btDbvtNode* a, const btDbvtNode* b, const std::string& path) {
  const std::string here = path.empty() ? "the root" : path;
  if (a->isleaf() != b->isleaf()) return here + ": a leaf in one tree only";
  for (int axis = 0; axis < 3; ++axis) {
    if (a->volume.Mins()[axis] != b->volume.Mins()[axis] || a->volume.Maxs()[axis] != b->volume.Maxs()[axis]) {
      return here + ": other bounds";
    }
  }
  if (a->isleaf()) return a->data == b->data ? "" : here + ": another leaf";
  for (int child = 0; child < 2; ++child) {
    if (a->childs[child]->parent != a || b->childs[child]->parent != b) return here + ": a child's parent is wrong";
    std::string difference = FirstDifference(a->childs[child], b->childs[child], path + std::to_string(child));
    if (!difference.empty()) return difference;
  }
  return "";
}

TEST(DbvtRebuild, MakesBulletsTopDownTreeNodeForNode) {
  const Case cases[] = {
      {1, Layout::Random, 128},    {2, Layout::Random, 128},    {3, Layout::Random, 128},
      {50, Layout::Random, 128},   {128, Layout::Random, 128},  {129, Layout::Random, 128},
      {700, Layout::Random, 128},  {2000, Layout::Random, 128}, {300, Layout::Random, 8},
      {128, Layout::Grid, 128},    {600, Layout::Grid, 128},    {40, Layout::AllAlike, 128},
      {300, Layout::AllAlike, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.leaves) + " leaves, layout " + std::to_string(static_cast<int>(c.layout)) +
                 ", groups of " + std::to_string(c.bottomUpLeaves));
    std::vector<int> tags(static_cast<std::size_t>(c.leaves));
    btDbvt bullets;
    Fill(bullets, c, tags);
    btDbvt ours;
    Fill(ours, c, tags);
    ASSERT_EQ(FirstDifference(bullets.m_root, ours.m_root, ""), "") << "the same inserts make the same tree";
    bullets.optimizeTopDown(c.bottomUpLeaves);
    RebuildTopDown(ours, c.bottomUpLeaves);
    ASSERT_NE(ours.m_root, nullptr);
    EXPECT_EQ(ours.m_root->parent, nullptr);
    EXPECT_EQ(FirstDifference(bullets.m_root, ours.m_root, ""), "");
    EXPECT_EQ(btDbvt::countLeaves(ours.m_root), c.leaves);
  }
}

TEST(DbvtRebuild, LeavesAnEmptyTreeEmpty) {
  btDbvt tree;
  RebuildTopDown(tree);
  EXPECT_EQ(tree.m_root, nullptr);
}

}  // namespace
}  // namespace nf
