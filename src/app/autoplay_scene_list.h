#pragma once
// SceneList<T>: the bot's look at every T in the scenes without searching them each time it
// decides. It keeps every T found (inactive ones too) and searches again only once a
// component was attached anywhere or one of them is gone; Live() then gives what
// FindComponents<T>() would, in the same order, keeping the active and enabled ones.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace app {

template <class T>
class SceneList {
 public:
  std::vector<T*> Live(ph::Engine& engine) {
    if (engine.AttachCount() != _attachCount ||
        std::any_of(_all.begin(), _all.end(), [](const ph::Ref<T>& r) { return !r; })) {
      _attachCount = engine.AttachCount();
      _all.clear();
      for (T* t : engine.FindComponents<T>(true)) _all.emplace_back(t);
    }
    std::vector<T*> out;
    for (const ph::Ref<T>& r : _all) {
      T* t = r.Get();
      if (!t->IsDestroyRequested() && t->IsActiveAndEnabled()) out.push_back(t);
    }
    return out;
  }

 private:
  uint64_t _attachCount = std::numeric_limits<uint64_t>::max();
  std::vector<ph::Ref<T>> _all;
};

}  // namespace app
