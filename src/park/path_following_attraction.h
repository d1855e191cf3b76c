#pragma once
// PathFollowingAttraction: a track ride. Its trolleys run round a closed track a number of
// laps a cycle, each lap eased on its own, every trolley from its own start offset.

#include <vector>

#include "park/attraction.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace park {

class PathTrolley;

class PathFollowingAttraction : public Attraction {
 public:
  // Places every trolley at lap progress `value` (0 to 1).
  void UpdateTrolleysTransform(float value);

  void SetLoops(int loops) { _loops = std::max(1, loops); }
  void SetEase(ph::Ease ease) { _easy = ease; }
  void SetPathTrolleys(std::vector<ph::Ref<PathTrolley>> trolleys) {
    _pathTrolleys = std::move(trolleys);
  }
  const ph::Tween& MovingTween() const { return _movingTween; }

 protected:
  void Start() override;
  void StartActiveCycle() override;
  void OnDestroy() override;

 private:
  int32_t _loops = 1;
  ph::Ease _easy = ph::Ease::InSine;
  std::vector<ph::Ref<PathTrolley>> _pathTrolleys;
  ph::Tween _movingTween;
};

}  // namespace park
