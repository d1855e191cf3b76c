#include "park/visitor_ragdoll.h"

// The collider and body destructors need the Bullet types they own.
#include <btBulletDynamicsCommon.h>

#include "park/ragdoll_part.h"
#include "platform/core/node.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace park {

namespace {
constexpr float kLimbMass = 0.5f;
constexpr float kLimbTwist = 20.0f;
// How far a limb's socket may give before it is put back: more than a walk drags it (about
// 0.06 m), much less than a hop would.
constexpr float kLimbProjection = 0.1f;
// A rider's body takes up the jolts of the seat: a car turning onto the next piece of track
// kicks the hips sideways each time, and limbs thrown by every kick at once flail.
constexpr float kLimbJoltTime = 0.2f;
}  // namespace

RagdollPart& MakeRagdollPiece(ph::Node& node, const RagdollPieceSpec& spec,
                              ph::Rigidbody* hangsFrom) {
  ph::Collider* collider = nullptr;
  switch (spec.shape) {
    case RagdollShape::Box: {
      auto& box = node.AddComponent<ph::BoxCollider>();
      box.SetSize(spec.size);
      collider = &box;
      break;
    }
    case RagdollShape::Sphere: {
      auto& sphere = node.AddComponent<ph::SphereCollider>();
      sphere.SetRadius(spec.size.x);
      collider = &sphere;
      break;
    }
    case RagdollShape::Capsule: {
      auto& capsule = node.AddComponent<ph::CapsuleCollider>();
      capsule.SetRadius(spec.size.x);
      capsule.SetHeight(spec.size.y);
      collider = &capsule;
      break;
    }
  }
  collider->SetCenter(spec.center);
  collider->SetLayer(kVisitorLimbLayer);
  auto& rb = node.AddComponent<ph::Rigidbody>();
  rb.SetMass(kLimbMass);
  rb.SetKinematic(true);
  rb.SetDrag(0.5f);
  rb.SetAngularDrag(2.0f);
  // Swung in the figure's own space: a rider's seat or a visitor's hop moves the body every
  // frame, and limbs dragged through their sockets by that uneven motion would shake.
  rb.SetMovesWithParent(true);
  rb.SetParentJoltTime(kLimbJoltTime);
  if (hangsFrom) {
    auto& joint = node.AddComponent<ph::ConeTwistJoint>();
    joint.SetConnectedBody(hangsFrom);
    joint.SetLimits(spec.swing, spec.swing, kLimbTwist);
    joint.SetProjectionDistance(kLimbProjection);
  }
  return node.AddComponent<RagdollPart>();
}

ph::Rigidbody* BodyOf(ph::Node& node) {
  return node.GetComponent<ph::Rigidbody>();
}

void IsolateVisitorLimbLayer(ph::Engine& engine) {
  auto& world = ph::PhysicsWorld::Of(engine);
  for (int layer = 0; layer < ph::PhysicsWorld::kLayerCount; ++layer)
    if (world.LayersCollide(kVisitorLimbLayer, layer))
      world.SetLayerCollision(kVisitorLimbLayer, layer, false);
}

}  // namespace park
