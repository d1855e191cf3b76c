#pragma once
// TweenManager: the engine system that owns every tween and advances them in the frame's
// Tweens phase (after Update and routines, before LateUpdate), on scaled time.
//
// When a new tween first moves: in the first Tweens phase that begins after it was made.
// A tween made during Update (or before the frame) is advanced in that same frame by the
// whole frame time, so it has visibly started by the time the frame is drawn. A tween made
// while tweens are being updated (a completion starting the next step) waits for the next
// frame: the list being walked never changes under the walk. Ended tweens are dropped after
// the walk, at one fixed point.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace ph {

class TweenManager : public EngineSystem {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  static TweenManager& Of(Engine& engine) { return engine.System<TweenManager>(); }

  // One update of every playing tween by `deltaTime` seconds (the hook passes the frame's
  // scaled time).
  void Update(float deltaTime);

  // Registers a new tween: it gets the default ease and plays from the next update.
  Tween Add(std::shared_ptr<detail::TweenCore> core);

  // The library default applied to tweens created from now on ("OutQuad" unless set).
  Ease DefaultEase() const { return _defaultEase; }
  void SetDefaultEase(Ease ease) { _defaultEase = ease; }

  // Tweens that are still active and not owned by a sequence.
  size_t ActiveCount() const;
  void KillAll(bool complete = false);

 private:
  void Sweep();

  Engine& _engine;
  Engine::HookId _hook = 0;
  Ease _defaultEase = Ease::OutQuad;
  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
  std::vector<std::shared_ptr<detail::TweenCore>> _pending;  // made since the last walk began
  bool _updating = false;
};

}  // namespace ph
