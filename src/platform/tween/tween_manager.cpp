#include "platform/tween/tween_manager.h"

#include <algorithm>

namespace ph {

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
  _hook = _engine.AddHook(FramePhase::Tweens, [this] { Update(_engine.GetClock().deltaTime); });
}

TweenManager::~TweenManager() {
  _engine.RemoveHook(_hook);
  // Closures may hold handles to their own tween; drop them so nothing outlives the engine.
  for (auto& t : _tweens) t->ReleaseCallbacks();
  for (auto& t : _pending) t->ReleaseCallbacks();
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  core->ease = _defaultEase;
  _pending.push_back(core);
  return Tween(std::move(core));
}

void TweenManager::Update(float deltaTime) {
  if (_updating) return;  // a callback stepping the tweens again would walk the list twice
  if (!_pending.empty()) {
    _tweens.insert(_tweens.end(), std::make_move_iterator(_pending.begin()),
                   std::make_move_iterator(_pending.end()));
    _pending.clear();
  }
  _updating = true;
  const double dt = deltaTime > 0 ? deltaTime : 0.0;
  // New tweens go to _pending meanwhile, so this vector stays as it is during the walk.
  const size_t n = _tweens.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TweenCore& t = *_tweens[i];
    if (!t.active || t.paused || t.parent) continue;
    if (t.TargetGone()) {
      t.Kill(true);
      continue;
    }
    t.GotoElapsed(t.elapsed + dt);
  }
  _updating = false;
  Sweep();
}

void TweenManager::Sweep() {
  std::erase_if(_tweens, [](const std::shared_ptr<detail::TweenCore>& t) {
    if (t->parent) return true;  // its sequence holds it now
    if (t->active) return false;
    t->ReleaseCallbacks();
    return true;
  });
}

size_t TweenManager::ActiveCount() const {
  auto count = [](const auto& list) {
    return std::count_if(list.begin(), list.end(),
                         [](const auto& t) { return t->active && !t->parent; });
  };
  return static_cast<size_t>(count(_tweens) + count(_pending));
}

void TweenManager::KillAll(bool complete) {
  std::vector<std::shared_ptr<detail::TweenCore>> all = _tweens;
  all.insert(all.end(), _pending.begin(), _pending.end());
  for (auto& t : all) {
    if (t->parent) continue;
    if (complete)
      t->Complete();
    else
      t->Kill(t->TargetGone());
  }
}

}  // namespace ph
