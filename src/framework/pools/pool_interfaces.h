#pragma once
// The small interfaces of the object pools. A pooled copy is a node; the pool owns it (as a
// child of the pool's node) and hands it out and takes it back.

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace basalt {

class IPool {
 public:
  virtual ~IPool() = default;

  virtual const ph::Template& Template() const = 0;
  // A free copy, or a new one when none is free; it is active when returned.
  virtual ph::Node& Get() = 0;
  // False, with nothing changed, for an object that is not in use from this pool.
  virtual bool Return(ph::Node& obj) = 0;
  virtual void ReturnAll() = 0;
  // False for an object this pool did not make; otherwise gives it back and destroys it.
  virtual bool Remove(ph::Node& obj) = 0;
  virtual void RemoveAll() = 0;

  // The component T of the object taken (null when it has none; the object stays taken).
  template <class T>
  T* Get() {
    return Get().GetComponent<T>();
  }
};

// Components of a pooled copy that want to hear when it is taken and given back.
class IPoolControl {
 public:
  virtual ~IPoolControl() = default;
  virtual void CallOnActivated() = 0;
  virtual void CallOnDeactivated() = 0;
};

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  [[nodiscard]] virtual ph::Subscription SubscribeOnActivated(std::function<void()> handler) = 0;
  [[nodiscard]] virtual ph::Subscription SubscribeOnDeactivated(std::function<void()> handler) = 0;
  virtual bool Return() = 0;
  virtual bool Remove() = 0;
};

// The key under which PoolsManager keeps the pool of a template.
class ITypedElement {
 public:
  virtual ~ITypedElement() = default;
  virtual std::string TypeAsString() const = 0;
};

}  // namespace basalt
