#pragma once
// Inventory: the stack of visitors the player carries, one on each stack point, laid stiff
// across it head left and head right in turn. Its capacity is the number of points; the
// visitor put on last comes off first. A count label stands at the top of the stack.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "park/interface_ref.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Node;
namespace ui {
struct Sprite;
}
}  // namespace ph

namespace park {

class Customer;
class ICounterView;

class Inventory : public ph::Component {
 public:
  // Local rotations of a visitor on an even and an odd stack position.
  static constexpr glm::vec3 kEvenRotation{-90.0f, 0.0f, 90.0f};
  static constexpr glm::vec3 kOddRotation{-90.0f, 0.0f, -90.0f};

  ph::Event<>& OnCountChanged() { return _onCountChanged; }

  int Count() const { return static_cast<int>(_customers.size()); }
  int Capacity() const { return static_cast<int>(_points.size()); }
  bool IsEmpty() const { return Count() <= 0; }
  bool IsFull() const { return Count() >= Capacity(); }

  // Laid stiff (carried state) on the next free point, its shadow hidden. False when full.
  bool TryAddCustomer(Customer& customer);
  // The visitor on top, detached from the stack with its shadow shown again, limp; or
  // empty when the stack is.
  ph::Ref<Customer> TryGetCustomer();
  // Authoring: point i at local (0, i * value, 0).
  void SetPointsWithOffset(float value);

  // Where a visitor at stack position `index` lies relative to its point.
  glm::vec3 OffsetFor(int index) const;
  static glm::vec3 RotationFor(int index);
  const std::vector<ph::Ref<Customer>>& Customers() const { return _customers; }
  ICounterView* GetCounterView() const { return _counterView.Get(); }

  // Scene wiring, before the first frame.
  void SetCounterPoint(ph::Ref<ph::Node> point) { _counterPoint = point; }
  ph::Node* CounterPoint() const { return _counterPoint.Get(); }
  void SetPoints(std::vector<ph::Ref<ph::Node>> points) { _points = std::move(points); }
  const std::vector<ph::Ref<ph::Node>>& Points() const { return _points; }
  void SetPositionOffset(const glm::vec3& offset) { _positionOffset = offset; }
  void SetCounterViewIcon(std::shared_ptr<const ph::ui::Sprite> icon) {
    _counterViewIcon = std::move(icon);
  }

 protected:
  void Start() override;

 private:
  void RefreshCounter();

  ph::Event<> _onCountChanged;
  ph::Ref<ph::Node> _counterPoint;
  std::vector<ph::Ref<ph::Node>> _points;
  glm::vec3 _positionOffset{1.0f, 0.0f, 0.0f};
  std::shared_ptr<const ph::ui::Sprite> _counterViewIcon;
  std::vector<ph::Ref<Customer>> _customers;  // bottom of the stack first
  InterfaceRef<ICounterView> _counterView;
};

}  // namespace park
