/*
 * Makes the data members of the physics components reachable by name through the shared component
 * registry. Registering a class yields a builder, and its Field calls each pair a string with a
 * member pointer. Fields that the colliders have in common go through one template helper before a
 * collider adds its own.
 */
#include "engine/Registry.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
template <class T>
void ColliderFields(ComponentRegistry::Builder<T>& b) {
  // The `template` keyword is required because the builder's type depends on T; without it the `<`
  // would parse as less-than.
  b.template Field<Vec3>("center", &T::center)
      .template Field<float>("friction", &T::friction)
      .template Field<float>("restitution", &T::restitution);
}
}  // namespace

void RegisterPhysicsComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("freezeRotation", &RigidBody::freezeRotation)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("continuous", &RigidBody::continuous)
      .Field("startVelocity", &RigidBody::startVelocity);
  auto box = r.Register<BoxCollider>("BoxCollider");
  ColliderFields(box);
  box.Field("size", &BoxCollider::size);
  auto sphere = r.Register<SphereCollider>("SphereCollider");
  ColliderFields(sphere);
  sphere.Field("radius", &SphereCollider::radius);
  auto capsule = r.Register<CapsuleCollider>("CapsuleCollider");
  ColliderFields(capsule);
  capsule.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  // A plane gets no fields beyond the three shared ones.
  auto plane = r.Register<PlaneCollider>("PlaneCollider");
  ColliderFields(plane);
  r.Register<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("animatePhysics", &Animator::animatePhysics);
}

}  // namespace engine
