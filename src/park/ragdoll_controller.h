#pragma once
// RagdollController: switches a visitor's limb bodies between simulated and animated, all at
// once or by group (arms, legs, head, body). The groups are filled by the visitor template
// from the parts of _allRgParts. While no part is simulated the bodies leave the physics
// world; enabling any group brings them all back, so the limbs have their anchor.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace park {

class RagdollPart;

class RagdollController : public ph::Component {
 public:
  using Parts = std::vector<ph::Ref<RagdollPart>>;

  // Local Euler angles of a seated leg (thighs forward).
  static constexpr float kSeatLegAngle = 60.0f;

  void EnableAll();
  void DisableAll();
  void EnableArms();
  void DisableArms();
  void EnableLegs();
  void DisableLegs();
  void EnableHead();
  void DisableHead();
  void EnableBody();
  void DisableBody();
  // Bends the legs as for sitting on a ride.
  void SetLegsSeatPos();

  // Template wiring.
  void SetParts(Parts all, Parts arms, Parts legs, Parts head, Parts body);
  const Parts& AllParts() const { return _allRgParts; }
  const Parts& ArmParts() const { return _rgPartsArms; }
  const Parts& LegParts() const { return _rgPartsLegs; }
  const Parts& HeadParts() const { return _rgPartsHead; }
  const Parts& BodyParts() const { return _rgPartsBody; }

 private:
  void EnableRbs(const Parts& rgParts);
  void DisableRbs(const Parts& rgParts);
  void SetBodiesInWorld(bool inWorld);

  Parts _allRgParts;
  Parts _rgPartsArms;
  Parts _rgPartsLegs;
  Parts _rgPartsHead;
  Parts _rgPartsBody;
  bool _bodiesInWorld = true;
};

}  // namespace park
