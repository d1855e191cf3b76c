#pragma once
// PoolableElement: put by the pool on every copy it makes. Through it a copy gives itself back,
// and components on the copy learn that it was taken or given back.

#include <functional>

#include "framework/pools/pool_interfaces.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace basalt {

class Pool;

class PoolableElement : public ph::Component, public IPoolable, public IPoolControl {
 public:
  // The pool that made this copy; null once that pool is gone.
  IPool* GetPool() const;

  ph::Event<> OnActivatedEvent;
  ph::Event<> OnDeactivatedEvent;

  ph::Subscription SubscribeOnActivated(std::function<void()> handler) override {
    return OnActivatedEvent.Subscribe(std::move(handler));
  }
  ph::Subscription SubscribeOnDeactivated(std::function<void()> handler) override {
    return OnDeactivatedEvent.Subscribe(std::move(handler));
  }
  bool Return() override;
  bool Remove() override;

  void CallOnActivated() override { OnActivatedEvent.Raise(); }
  void CallOnDeactivated() override { OnDeactivatedEvent.Raise(); }

 private:
  friend class Pool;
  ph::Ref<Pool> _pool;
};

}  // namespace basalt
