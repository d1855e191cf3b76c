#pragma once
// SafetyBeltsController: all lap bars of a ride. They start open; the scene closes them when
// the ride is ready and opens them when it ends.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace park {

class SafetyBelt;

class SafetyBeltsController : public ph::Component {
 public:
  void OpenSafetBelts();
  void CloseSafetBelts();

  void SetSafetyBelts(std::vector<ph::Ref<SafetyBelt>> belts) { _safetyBelts = std::move(belts); }
  const std::vector<ph::Ref<SafetyBelt>>& SafetyBelts() const { return _safetyBelts; }

 protected:
  void Start() override;

 private:
  std::vector<ph::Ref<SafetyBelt>> _safetyBelts;
};

}  // namespace park
