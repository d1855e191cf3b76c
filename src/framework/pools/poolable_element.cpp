/*
 * Lets a pooled copy give itself back or remove itself; once its pool is gone, both calls return
 * false.
 */
#include "framework/pools/poolable_element.h"

#include "framework/pools/pool.h"

namespace basalt {

IPool* PoolableElement::GetPool() const {
  return _pool.Get();
}

bool PoolableElement::Return() {
  Pool* pool = _pool.Get();
  return pool && pool->Return(GetNode());
}

bool PoolableElement::Remove() {
  Pool* pool = _pool.Get();
  return pool && pool->Remove(GetNode());
}

}  // namespace basalt
