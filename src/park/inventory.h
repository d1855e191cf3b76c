#pragma once
// Inventory: the stack of visitors the player carries, one on each stack point, laid stiff
// across it head left and head right in turn. Its capacity is the number of points; the
// visitor put on last comes off first. A count label stands at the top of the stack.

#include <memory>

#include <glm/glm.hpp>

#include "park/customer_group.h"

namespace ph::ui {
struct Sprite;
}  // namespace ph::ui

namespace park {

class Inventory : public CustomerGroup {
 public:
  // Local rotations of a visitor on an even and an odd stack position.
  static constexpr glm::vec3 kEvenRotation{-90.0f, 0.0f, 90.0f};
  static constexpr glm::vec3 kOddRotation{-90.0f, 0.0f, -90.0f};

  // Authoring: point i at local (0, i * value, 0).
  void SetPointsWithOffset(float value);

  // Where a visitor at stack position `index` lies relative to its point.
  glm::vec3 OffsetFor(int index) const;
  static glm::vec3 RotationFor(int index);

  // Scene wiring, before the first frame.
  void SetCounterPoint(ph::Ref<ph::Node> point) { _counterPoint = point; }
  ph::Node* CounterPoint() const { return _counterPoint.Get(); }
  void SetPositionOffset(const glm::vec3& offset) { _positionOffset = offset; }
  void SetCounterViewIcon(std::shared_ptr<const ph::ui::Sprite> icon) {
    _counterViewIcon = std::move(icon);
  }

 protected:
  void Start() override;
  // Laid stiff (carried state) on its point, its shadow hidden.
  void Join(Customer& customer, int index) override;
  // Detached from the stack with its shadow shown again, limp.
  void Leave(const ph::Ref<Customer>& customer) override;
  // The label moves to the top occupied point (the first when empty) and shows the count.
  void RefreshCounter() override;

 private:
  ph::Ref<ph::Node> _counterPoint;
  glm::vec3 _positionOffset{1.0f, 0.0f, 0.0f};
  std::shared_ptr<const ph::ui::Sprite> _counterViewIcon;
};

}  // namespace park
