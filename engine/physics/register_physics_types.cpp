/*
 * Gives the type registry a name and a field list for each collider shape, Rigidbody and
 * PhysicsSettings. Each collider callback first passes its builder through ColliderFields, which
 * adds the shared fields and returns the builder, so the shape's own fields chain onto it. Scene
 * files use the quoted names, so changing one breaks saved scenes.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace nf {
namespace {

// Every shape's data names the collider's own fields too ("enabled" is the loader's).
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& t) {
  // These members are inherited, so &T::isTrigger is a pointer to a base class member; naming the
  // field type leaves nothing to deduce from it.
  return t.template Field<bool>("isTrigger", &T::isTrigger)
      .template Field<Vector3>("center", &T::center)
      .template Field<bool>("moving", &T::moving);
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& types) {
  // BoxCollider stands for the whole set: once it is present nothing below runs, so never register
  // it alone beforehand.
  if (types.Find("BoxCollider")) return;
  types.Register<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    ColliderFields(t).Field("size", &BoxCollider::size, {0, 1e6, "units"});
  });
  types.Register<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
    ColliderFields(t).Field("radius", &SphereCollider::radius, {0, 1e6, "units"});
  });
  types.Register<CapsuleCollider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
    ColliderFields(t).Field("radius", &CapsuleCollider::radius, {0, 1e6, "units"})
        .Field("height", &CapsuleCollider::height, {0, 1e6, "units"});
  });
  types.Register<MeshCollider>("MeshCollider", [](TypeBuilder<MeshCollider>& t) {
    ColliderFields(t)
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices)
        .Field("boxes", &MeshCollider::boxes);
  });
  types.Register<Rigidbody, Component>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    // The mass range starts above zero because Rigidbody::AddForce divides by it.
    t.Field("mass", &Rigidbody::mass, {0.001, 1e6, "kilograms"})
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
  });
  types.Register<PhysicsSettings, Component>("PhysicsSettings", [](TypeBuilder<PhysicsSettings>& t) {
    t.Field("layer", &PhysicsSettings::layer).Field("collidesWith", &PhysicsSettings::collidesWith);
  });
}

}  // namespace nf
