// RebuildTopDown: rebalances one of Bullet's bounding-volume trees into exactly the tree
// btDbvt::optimizeTopDown makes, node for node, with its nodes freed and made in the same
// order, in a fraction of the time. The level's statics are rebalanced after every load,
// and Bullet pairs each group of up to 128 leaves bottom up by searching all pairs for
// every merge, cubic in the group's size: most of a mission's load went there. This
// keeps every pair's merged size and each leaf's best partner instead, which is
// quadratic. The same tree matters beyond ray speed: the broadphase's later incremental
// passes and the order pairs are found in follow its shape, and same-seed runs stay
// identical only with it.
#pragma once

class btDbvt;

namespace nf {

// The group size Bullet's optimizeTopDown pairs bottom up by default, and the largest
// RebuildTopDown takes.
inline constexpr int kDbvtBottomUpLeaves = 128;

// `bottomUpLeaves`: 3 to kDbvtBottomUpLeaves, as btDbvt::optimizeTopDown's bu_treshold.
void RebuildTopDown(btDbvt& tree, int bottomUpLeaves = kDbvtBottomUpLeaves);

}  // namespace nf
