#pragma once
// QueueSlotMarks: the marks on a queue's slots show what its count means. A slot is taken
// from the moment a visitor is put on it (and counted), while the visitor is still walking or
// jumping in, so a queue reading 4/4 shows four taken marks even before they all arrive. Only
// the slots of the current level and those below it are marked.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Material;
class MeshRenderer;
}  // namespace ph

namespace park {

class CustomerQueue;

class QueueSlotMarks : public ph::Component {
 public:
  // Scene wiring (the queue builder), before the first frame: the queue and one mark per
  // slot, in slot order.
  void SetQueue(ph::Ref<CustomerQueue> queue) { _queue = queue; }
  void SetMarks(std::vector<ph::Ref<ph::MeshRenderer>> marks) { _marks = std::move(marks); }

  static const std::shared_ptr<ph::Material>& FreeMaterial();
  static const std::shared_ptr<ph::Material>& TakenMaterial();

  // Shows the queue's present state on the marks (also done on every change of the queue).
  void Refresh();

 protected:
  void Start() override;

 private:
  ph::Ref<CustomerQueue> _queue;
  std::vector<ph::Ref<ph::MeshRenderer>> _marks;
  ph::Subscription _changed;
};

}  // namespace park
