// CheckTileData: whether bytes are a navigation tile Detour can use safely. Detour trusts
// its tile data — it checks the magic and the version, then follows every count and index
// in it — so a baked file that passes its checksum but was made by hand, by another build
// or by a fault in the bake would read and write out of bounds. The check walks the
// layout dtCreateNavMeshData writes and every index in it before Detour sees the bytes.
#pragma once

#include <span>

#include "engine/core/status.h"

namespace nf {

// Ok, or what is wrong with the tile ("polygon 12 names vertex 300 of 120", …). Tiles
// with off-mesh connections are refused: the bake makes none.
Status CheckTileData(std::span<const unsigned char> data);

}  // namespace nf
