#include "engine/physics/dbvt_rebuild.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btAlignedObjectArray.h>

#include <array>
#include <cassert>
#include <new>

namespace nf {
namespace {

using LeafArray = btAlignedObjectArray<btDbvtNode*>;

// Bullet's node bookkeeping, step for step: a freed node waits in the tree's one-node
// cache, which frees the node it held; a new node takes the cached one first. The heap
// then hands out the same addresses as in Bullet's own rebuild, and the broadphase's
// incremental passes, which compare node addresses, go the same way.
void DeleteNode(btDbvt& tree, btDbvtNode* node) {
  btAlignedFree(tree.m_free);
  tree.m_free = node;
}

btDbvtNode* CreateNode(btDbvt& tree) {
  btDbvtNode* node;
  if (tree.m_free) {
    node = tree.m_free;
    tree.m_free = nullptr;
  } else {
    node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  }
  node->parent = nullptr;
  node->data = nullptr;
  node->childs[1] = nullptr;
  return node;
}

btDbvtNode* CreateNode(btDbvt& tree, const btDbvtVolume& volume) {
  btDbvtNode* node = CreateNode(tree);
  node->volume = volume;
  return node;
}

// A node over two others, their boxes merged straight into its own.
btDbvtNode* CreateNode(btDbvt& tree, btDbvtNode* first, btDbvtNode* second) {
  btDbvtNode* node = CreateNode(tree);
  Merge(first->volume, second->volume, node->volume);
  node->childs[0] = first;
  node->childs[1] = second;
  first->parent = node;
  second->parent = node;
  return node;
}

btDbvtVolume Merged(const btDbvtVolume& a, const btDbvtVolume& b) {
  btDbvtVolume merged;
  Merge(a, b, merged);
  return merged;
}

// The cost bottom-up pairing minimises: the merged box's volume plus its edge lengths,
// summed in this order (the file is built without contracting it into fused
// multiply-adds, so that it rounds as in Bullet).
btScalar PairCost(const btDbvtVolume& a, const btDbvtVolume& b) {
  const btVector3 edges = Merged(a, b).Lengths();
  return edges.x() * edges.y() * edges.z() + edges.x() + edges.y() + edges.z();
}

// Takes the leaves out of the tree in Bullet's order (depth first, the first child
// first), freeing each internal node after its children.
void FetchLeaves(btDbvt& tree, btDbvtNode* node, LeafArray& leaves) {
  if (node->isinternal()) {
    FetchLeaves(tree, node->childs[0], leaves);
    FetchLeaves(tree, node->childs[1], leaves);
    DeleteNode(tree, node);
  } else {
    leaves.push_back(node);
  }
}

// Pairs `count` leaves (at most kDbvtBottomUpLeaves) bottom up, as Bullet does: each time
// the pair of lowest cost, the first in the order (i, j), i < j, on a tie; the pair's
// node takes the first one's place and the last leaf the second one's. Bullet scans
// every pair for every merge. Here each pair's cost is kept, and for each leaf its best
// partner after it, so that a merge only refreshes the rows it touched.
class BottomUp {
 public:
  btDbvtNode* Pair(btDbvt& tree, btDbvtNode** leaves, int count) {
    assert(count <= kDbvtBottomUpLeaves);
    for (int i = 0; i < count; ++i) {
      for (int j = i + 1; j < count; ++j) Cost(i, j) = Cost(j, i) = PairCost(leaves[i]->volume, leaves[j]->volume);
    }
    for (int i = 0; i < count; ++i) FindBest(i, count);
    while (count > 1) {
      int first = 0;
      for (int i = 1; i < count - 1; ++i) {
        if (best_[static_cast<std::size_t>(i)].cost < best_[static_cast<std::size_t>(first)].cost) first = i;
      }
      int second = best_[static_cast<std::size_t>(first)].partner;
      // With every cost infinite or NaN (boxes beyond float range) Bullet finds no pair
      // and reads before its array; pairing with the next leaf keeps the tree whole.
      if (second < 0) second = first + 1;
      btDbvtNode* node = CreateNode(tree, leaves[first], leaves[second]);
      const int last = count - 1;
      leaves[first] = node;
      leaves[second] = leaves[last];
      --count;
      for (int k = 0; k < count; ++k) {
        if (k != second) Cost(second, k) = Cost(k, second) = Cost(last, k);
      }
      for (int k = 0; k < count; ++k) {
        if (k != first) Cost(first, k) = Cost(k, first) = PairCost(node->volume, leaves[k]->volume);
      }
      Refresh(first, second, last, count);
    }
    return leaves[0];
  }

 private:
  struct Partner {
    btScalar cost = SIMD_INFINITY;
    int partner = -1;
  };

  btScalar& Cost(int i, int j) {
    return costs_[static_cast<std::size_t>(i) * kDbvtBottomUpLeaves + static_cast<std::size_t>(j)];
  }

  // Row i's best partner: the first j > i of lowest cost.
  void FindBest(int i, int count) {
    Partner& best = best_[static_cast<std::size_t>(i)];
    best = Partner{};
    for (int j = i + 1; j < count; ++j) {
      if (Cost(i, j) < best.cost) best = {Cost(i, j), j};
    }
  }

  // After a merge: the rows of the two changed places are found again, and so is every
  // row whose best partner moved or changed; the other rows keep theirs unless a changed
  // place beats it (or ties it from an earlier place).
  void Refresh(int first, int second, int last, int count) {
    for (int i = 0; i < count; ++i) {
      Partner& best = best_[static_cast<std::size_t>(i)];
      if (i == first || i == second || best.partner == first || best.partner == second || best.partner == last) {
        FindBest(i, count);
        continue;
      }
      for (int changed : {first, second}) {
        if (changed <= i || changed >= count) continue;
        const btScalar cost = Cost(i, changed);
        if (cost < best.cost || (cost == best.cost && changed < best.partner)) best = {cost, changed};
      }
    }
  }

  std::array<btScalar, static_cast<std::size_t>(kDbvtBottomUpLeaves) * kDbvtBottomUpLeaves> costs_;
  std::array<Partner, kDbvtBottomUpLeaves> best_;
};

bool LeftOfAxis(const btDbvtNode* node, const btVector3& origin, const btVector3& axis) {
  return btDot(axis, node->volume.Center() - origin) <= 0;
}

// Moves the leaves left of the plane through `origin` across `axis` to the front, in
// Bullet's order of swaps; returns how many there are.
int Split(btDbvtNode** leaves, int count, const btVector3& origin, const btVector3& axis) {
  int begin = 0;
  int end = count;
  for (;;) {
    while (begin != end && LeftOfAxis(leaves[begin], origin, axis)) ++begin;
    if (begin == end) break;
    while (begin != end && !LeftOfAxis(leaves[end - 1], origin, axis)) --end;
    if (begin == end) break;
    --end;
    btDbvtNode* moved = leaves[begin];
    leaves[begin] = leaves[end];
    leaves[end] = moved;
    ++begin;
  }
  return begin;
}

btDbvtVolume Bounds(btDbvtNode** leaves, int count) {
  btDbvtVolume volume = leaves[0]->volume;
  for (int i = 1; i < count; ++i) Merge(volume, leaves[i]->volume, volume);
  return volume;
}

// Splits the leaves across the axis, through their box's centre, that halves them most
// evenly (in halves by position when no axis separates any), making each node before
// its children, down to groups of `bottomUpLeaves`, which are paired bottom up.
btDbvtNode* TopDown(btDbvt& tree, btDbvtNode** leaves, int count, int bottomUpLeaves, BottomUp& bottomUp) {
  if (count <= 1) return leaves[0];
  if (count <= bottomUpLeaves) return bottomUp.Pair(tree, leaves, count);
  static const btVector3 kAxes[] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
  const btDbvtVolume volume = Bounds(leaves, count);
  const btVector3 origin = volume.Center();
  int splitCount[3][2] = {{0, 0}, {0, 0}, {0, 0}};
  for (int i = 0; i < count; ++i) {
    const btVector3 offset = leaves[i]->volume.Center() - origin;
    for (int axis = 0; axis < 3; ++axis) ++splitCount[axis][btDot(offset, kAxes[axis]) > 0 ? 1 : 0];
  }
  int bestAxis = -1;
  int bestImbalance = count;
  for (int axis = 0; axis < 3; ++axis) {
    if (splitCount[axis][0] > 0 && splitCount[axis][1] > 0) {
      const int imbalance = static_cast<int>(btFabs(btScalar(splitCount[axis][0] - splitCount[axis][1])));
      if (imbalance < bestImbalance) {
        bestAxis = axis;
        bestImbalance = imbalance;
      }
    }
  }
  const int partition = bestAxis >= 0 ? Split(leaves, count, origin, kAxes[bestAxis]) : count / 2 + 1;
  btDbvtNode* node = CreateNode(tree, volume);
  node->childs[0] = TopDown(tree, leaves, partition, bottomUpLeaves, bottomUp);
  node->childs[1] = TopDown(tree, leaves + partition, count - partition, bottomUpLeaves, bottomUp);
  node->childs[0]->parent = node;
  node->childs[1]->parent = node;
  return node;
}

}  // namespace

void RebuildTopDown(btDbvt& tree, int bottomUpLeaves) {
  assert(bottomUpLeaves > 2 && bottomUpLeaves <= kDbvtBottomUpLeaves);
  if (!tree.m_root) return;
  // The pairing's tables live outside the heap, so that the nodes' addresses stay
  // Bullet's (the rebuild runs on the main thread only).
  static BottomUp bottomUp;
  LeafArray leaves;
  leaves.reserve(tree.m_leaves);
  FetchLeaves(tree, tree.m_root, leaves);
  tree.m_root = TopDown(tree, &leaves[0], leaves.size(), bottomUpLeaves, bottomUp);
}

}  // namespace nf
