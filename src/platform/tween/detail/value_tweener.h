#pragma once
// The generic tween of one value reached through a getter and a setter; most tweens are
// this with the right pair of functions.

#include <functional>

#include "platform/tween/detail/tween_core.h"

namespace ph::detail {

template <class T>
T LerpValue(const T& a, const T& b, float t) {
  // The end is set exactly, so a tween lands on its target and not a rounding away.
  if (t == 1.0f) return b;
  return a + (b - a) * t;
}

template <class T>
class ValueTweener : public Tweener {
 public:
  ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : get(std::move(getter)), set(std::move(setter)), to(endValue) {}

  bool SetFrom(const FromValue& v) override {
    const T* value = std::get_if<T>(&v);
    if (!value) return false;
    from = *value;
    hasFrom = true;
    // Shown at once, so the target does not flash its old value until the first update.
    if (set) set(from);
    return true;
  }

  void ReleaseCallbacks() override {
    Tweener::ReleaseCallbacks();
    get = nullptr;
    set = nullptr;
  }

  std::function<T()> get;
  std::function<void(T)> set;
  T from{};
  T to{};
  bool hasFrom = false;

 protected:
  void Setup() override {
    if (!hasFrom && get) from = get();
  }
  void Apply(float eased, float) override {
    if (set) set(LerpValue(from, to, eased));
  }
};

}  // namespace ph::detail
