// Registers the physics module's component types (BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, Rigidbody) with their fields for scene files. A
// registry that has them already is left as it is, so tools may call it after the
// program's own list.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace nf
