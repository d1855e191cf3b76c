#pragma once
// InterfaceRef<I>: a ph::Ref for an engine object known only through an interface of the park's
// that is not itself an Object (a label the UI made, a visitor's shadow). Null once the object
// behind it is gone.

#include <cassert>

#include "platform/core/object.h"

namespace park {

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  // The object must be an engine object (a component) that implements I.
  explicit InterfaceRef(I* object) : _object(object), _life(dynamic_cast<ph::Object*>(object)) {
    assert((!object || _life) && "an InterfaceRef needs an engine object");
  }

  I* Get() const { return _life ? _object : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  I* operator->() const {
    assert(Get() && "dereferencing a gone object");
    return Get();
  }

 private:
  I* _object = nullptr;
  ph::Ref<ph::Object> _life;
};

}  // namespace park
