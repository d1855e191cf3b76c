/*
 * Drives a bus through its trip as one tween sequence and pulses its size as visitors get off. On
 * arrival the bus hands itself to the stop, whose routine calls ScaleUp; the end of the last leg
 * destroys the node.
 */
#include "park/bus.h"

#include <glm/glm.hpp>

#include "park/bus_stop.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

void Bus::StartMoving(BusStop& busStop, ph::Node& exitPoint, float speed, float stopDuration) {
  ph::Node& self = GetNode();
  const glm::vec3 p0 = self.Position();
  const glm::vec3 p1 = busStop.GetNode().Position();
  const glm::vec3 p2 = exitPoint.Position();
  // 12 units at 4 per second take 3 s; a speed of zero or less gives 0 s instead of a division by
  // zero.
  const float toStop = speed > 0 ? glm::distance(p1, p0) / speed : 0.0f;
  const float toExit = speed > 0 ? glm::distance(p2, p1) / speed : 0.0f;

  ph::Ref<Bus> bus(this);
  ph::Ref<BusStop> stop(busStop);
  ph::Tween drive =
      ph::MoveTo(self, p1, toStop).SetEase(ph::Ease::Linear).OnComplete([bus, stop, stopDuration] {
        if (bus && stop) stop->SpawnCustomers(*bus, stopDuration);
      });
  ph::Tween leave = ph::MoveTo(self, p2, toExit).SetEase(ph::Ease::Linear).OnComplete([bus] {
    if (bus) bus->GetEngine().Destroy(bus->GetNode());
  });
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveSequence);
  _moveSequence = ph::CreateSequence(GetEngine());
  _moveSequence.Append(drive).AppendInterval(stopDuration).Append(leave);
  _moveSequence.SetTarget(ph::Ref<ph::Object>(self));
}

void Bus::ScaleUp(float duration) {
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
  // Two yoyo loops of half the duration: 0.5 s gives 0.25 s up and 0.25 s back. Starting from 1
  // keeps a pulse cut short from leaving its size behind.
  _scaleTweener = ph::ScaleTo(GetNode(), glm::vec3(kPulseScale), duration * 0.5f)
                      .From(glm::vec3(1.0f))
                      .SetLoops(2, ph::LoopType::Yoyo);
}

void Bus::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveSequence);
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
}

}  // namespace park
