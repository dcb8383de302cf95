// The built-in shapes (box, sphere, capsule, cylinder, cone, plane, quad), with normals
// and UVs, Y up and centred on the origin, and meshes read from vertex lists in data.
// Scene loading asks BuiltinMesh by name; tools and tests call the generators directly.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/status.h"
#include "engine/render/mesh.h"

namespace nf {

// An axis-aligned box of `size` metres.
Mesh MakeBox(Vector3 size = Vector3(1));
// A UV sphere; `slices` around Y (>= 3), `stacks` from pole to pole (>= 2).
Mesh MakeSphere(float radius = 0.5f, int slices = 24, int stacks = 16);
// A capsule standing on Y: `height` from tip to tip (>= 2 radius), hemispheres of
// `capStacks` rings each (>= 1).
Mesh MakeCapsule(float radius = 0.5f, float height = 2, int slices = 24, int capStacks = 8);
// A closed cylinder standing on Y.
Mesh MakeCylinder(float radius = 0.5f, float height = 2, int slices = 24);
// A closed cone standing on its base, apex up, centred on half its height.
Mesh MakeCone(float radius = 0.5f, float height = 1, int slices = 24);
// A flat square in XZ facing +Y, `size` metres wide, split in `cells` × `cells` squares.
Mesh MakePlane(float size = 10, int cells = 10);
// A 1 × 1 square in XY facing -Z (towards a camera that looks along +Z).
Mesh MakeQuad();

// The shared built-in mesh named "Cube", "Sphere", "Capsule", "Cylinder", "Cone",
// "Plane" (10 m, 10 × 10 cells) or "Quad", at the generators' default sizes; nullptr
// for any other name.
std::shared_ptr<const Mesh> BuiltinMesh(std::string_view name);

// A mesh from data: {"name": "...", "vertices": [[x, y, z], ...], "triangles": [i, ...],
// "normals": [[x, y, z], ...] (optional, else computed), "uv": [[u, v], ...] (optional)}.
// `where` names the file or object for error messages.
Result<Mesh> MeshFromJson(const nlohmann::json& data, std::string_view where);

}  // namespace nf
