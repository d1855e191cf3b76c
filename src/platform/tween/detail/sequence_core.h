#pragma once
// A sequence: child tweens and callbacks placed on one timeline, played as one tween.
// Children are owned and driven here; the manager never updates them on their own.

#include <memory>
#include <vector>

#include "platform/tween/detail/tween_core.h"

namespace ph::detail {

class SequenceCore : public TweenCore {
 public:
  // `length` is the child's whole timeline (delay and loops), fixed when it is added.
  void AddTween(double at, std::shared_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> callback);
  void AddInterval(double seconds) { duration += static_cast<float>(seconds); }
  double LastTweenStart() const { return _lastTweenAt; }

  void GotoElapsed(double timelineTime) override;
  void ApplyAt(double timelineTime) override;
  void Rewind() override;
  void ReleaseCallbacks() override;

 protected:
  void KillChildren(bool silent) override;

 private:
  struct Item {
    double at = 0;
    double length = 0;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
    bool fired = false;
  };

  void Insert(Item item);
  bool IsBackward(int cycle) const { return loopType == LoopType::Yoyo && cycle % 2 == 1; }
  // Plays this cycle forward (or backward) up to `pos`. False if a callback took over.
  bool RenderCycle(double pos, uint64_t gen);
  void StartCycle();
  // Every child shown at sequence time `pos`, without callbacks.
  void ApplyChildrenAt(double pos);

  std::vector<Item> _items;  // by start time; equal times keep the order they were added
  int _cycle = 0;
  double _lastTweenAt = 0;
};

}  // namespace ph::detail
