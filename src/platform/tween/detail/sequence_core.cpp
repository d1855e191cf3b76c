#include "platform/tween/detail/sequence_core.h"

#include <algorithm>

namespace ph::detail {

void SequenceCore::Insert(Item item) {
  auto it = std::upper_bound(_items.begin(), _items.end(), item.at,
                             [](double at, const Item& i) { return at < i.at; });
  const double end = item.at + item.length;
  _items.insert(it, std::move(item));
  duration = std::max(duration, static_cast<float>(end));
}

void SequenceCore::AddTween(double at, std::shared_ptr<TweenCore> tween) {
  tween->parent = this;
  Item item;
  item.at = at;
  item.length = tween->FullLength();
  item.tween = std::move(tween);
  _lastTweenAt = at;
  Insert(std::move(item));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
  Item item;
  item.at = at;
  item.callback = std::move(callback);
  Insert(std::move(item));
}

void SequenceCore::GotoElapsed(double timelineTime) {
  if (!active) return;
  const uint64_t gen = ++generation;
  elapsed = timelineTime;
  if (!EnterPlay(gen)) return;
  const Cursor c = Locate(PlayTime());
  // Finish each cycle that this step leaves, so its callbacks and completions all run.
  while (_cycle < c.cycle) {
    if (!RenderCycle(duration, gen)) return;
    ++_cycle;
    StartCycle();
  }
  if (!RenderCycle(c.pos, gen)) return;
  FinishStep(gen, c.complete);
}

bool SequenceCore::RenderCycle(double pos, uint64_t gen) {
  if (IsBackward(_cycle)) {
    // The way back of a Yoyo shows the children in reverse; callbacks fire forward only.
    ApplyChildrenAt(duration - pos);
    return true;
  }
  for (size_t i = 0; i < _items.size(); ++i) {
    Item& item = _items[i];
    if (pos + kTimeEpsilon < item.at) break;
    if (item.callback) {
      if (item.fired) continue;
      item.fired = true;
      item.callback();
      if (gen != generation || !active) return false;
      continue;
    }
    TweenCore& child = *item.tween;
    if (!child.active) continue;
    if (child.TargetGone()) {
      child.Kill(true);
      continue;
    }
    // The child gets exactly the part of this step that falls in its own timeline.
    const double local = std::clamp(pos - item.at, 0.0, item.length);
    if (local > child.elapsed || !child.started) {
      child.GotoElapsed(local);
      if (gen != generation || !active) return false;
    }
  }
  return true;
}

void SequenceCore::StartCycle() {
  for (auto& item : _items) item.fired = false;
  if (IsBackward(_cycle)) return;  // turns round where the children stand
  if (loopType == LoopType::Restart) ApplyChildrenAt(0);
  for (auto& item : _items)
    if (item.tween) item.tween->Rewind();
}

void SequenceCore::ApplyChildrenAt(double pos) {
  // Several children may drive one value: those not reached yet show their start, latest
  // first, then those reached show where they stand, earliest first.
  for (size_t i = _items.size(); i-- > 0;) {
    const Item& item = _items[i];
    if (item.tween && item.at > pos) item.tween->ApplyAt(0);
  }
  for (const Item& item : _items)
    if (item.tween && item.at <= pos)
      item.tween->ApplyAt(std::clamp(pos - item.at, 0.0, item.length));
}

void SequenceCore::ApplyAt(double timelineTime) {
  if (!started || killed || TargetGone()) return;
  const Cursor c = Locate(timelineTime > delay ? timelineTime - delay : 0.0);
  ApplyChildrenAt(IsBackward(c.cycle) ? duration - c.pos : c.pos);
}

void SequenceCore::Rewind() {
  TweenCore::Rewind();
  _cycle = 0;
  for (auto& item : _items) {
    item.fired = false;
    if (item.tween) item.tween->Rewind();
  }
}

void SequenceCore::KillChildren(bool silent) {
  for (auto& item : _items)
    if (item.tween) item.tween->Kill(silent);
}

void SequenceCore::ReleaseCallbacks() {
  TweenCore::ReleaseCallbacks();
  for (auto& item : _items) {
    item.callback = nullptr;
    if (item.tween) item.tween->ReleaseCallbacks();
  }
}

}  // namespace ph::detail
