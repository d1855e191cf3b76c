#pragma once
// Object and Ref<T>: the only way to hold on to another engine object. A Ref tests false once
// its object has been destroyed (at the end of the frame in which Destroy was called).

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace ph {

struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t InstanceId() const { return _instanceId; }
  bool IsAlive() const { return _life->alive; }
  const std::shared_ptr<ObjectLife>& Life() const { return _life; }
  // Objects constructed and not yet destroyed, in the whole process (a leak shows here).
  static size_t LiveCount();

 private:
  std::shared_ptr<ObjectLife> _life;
  uint64_t _instanceId;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : _object(object), _life(object ? object->Life() : nullptr) {}
  Ref(T& object) : Ref(&object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (_life && _life->alive) ? _object : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    assert(Get() && "dereferencing a gone object");
    return Get();
  }
  T& operator*() const { return *operator->(); }
  void Reset() { *this = Ref(); }

  // A Ref to something gone equals an empty Ref, as "gone" is a normal answer.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T* _object = nullptr;
  std::shared_ptr<ObjectLife> _life;
};

}  // namespace ph
