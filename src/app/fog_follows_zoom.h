#pragma once
// FogFollowsZoom: on the camera rig. The distance fog is set for the camera's own distance
// from the player; as the camera draws back (a zoom zone, a focus on a far building) the fog
// moves out by as much, so what the view is centred on never sinks into it.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Node;
}

namespace app {

class FogFollowsZoom : public ph::Component {
 public:
  // `camera` is the rig's child; its distance from the rig when this starts is the one the
  // renderer's fog was chosen for.
  void SetCamera(ph::Ref<ph::Node> camera) { _camera = camera; }

 protected:
  void Start() override;
  void LateUpdate() override;
  // The renderer outlives the scene: the next scene finds the fog where it was.
  void OnDestroy() override;

 private:
  ph::Ref<ph::Node> _camera;
  float _baseDistance = 0;
  float _baseStart = 0;
  float _baseEnd = 0;
  bool _haveBase = false;
};

}  // namespace app
