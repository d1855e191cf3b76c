#pragma once
// SceneList<T>: the bot's look at every T in the scenes without searching them each time it
// decides. It keeps every T found (inactive ones too) and searches again only once a T was
// attached somewhere or one of those found is gone; Live() then gives what
// FindComponents<T>() would, in the same order, keeping the active and enabled ones.

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace app {

template <class T>
class SceneList {
 public:
  explicit SceneList(ph::Engine& engine)
      : _engine(engine), _attached(engine.ComponentAttached().Subscribe([this](ph::Component& c) {
          if (dynamic_cast<T*>(&c)) _stale = true;
        })) {}

  std::vector<T*> Live() {
    if (_stale || std::any_of(_all.begin(), _all.end(), [](const ph::Ref<T>& r) { return !r; })) {
      _stale = false;
      _all.clear();
      for (T* t : _engine.FindComponents<T>(true)) _all.emplace_back(t);
    }
    std::vector<T*> out;
    for (const ph::Ref<T>& r : _all) {
      T* t = r.Get();
      if (!t->IsDestroyRequested() && t->IsActiveAndEnabled()) out.push_back(t);
    }
    return out;
  }

 private:
  ph::Engine& _engine;
  bool _stale = true;
  ph::Subscription _attached;
  std::vector<ph::Ref<T>> _all;
};

}  // namespace app
