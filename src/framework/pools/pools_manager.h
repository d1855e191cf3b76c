#pragma once
// PoolsManager: a scene component that builds one pool per template of its list and finds
// the pool of an object through the object's ITypedElement key.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/pools/pool.h"
#include "framework/pools/pool_interfaces.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace basalt {

class IPoolsManager {
 public:
  virtual ~IPoolsManager() = default;

  virtual std::vector<std::string> AvailableTypes() const = 0;
  // Null for a key without a pool.
  virtual const ph::Template* GetTemplate(std::string_view key) const = 0;
  // Null for a key without a pool.
  virtual ph::Node* Get(std::string_view key) = 0;
  virtual bool Return(ph::Node& obj) = 0;
  virtual bool Remove(ph::Node& obj) = 0;
  virtual void ReturnAll() = 0;
  virtual void RemoveAll() = 0;

  template <class T>
  T* Get(std::string_view key) {
    ph::Node* obj = Get(key);
    return obj ? obj->GetComponent<T>() : nullptr;
  }
};

class PoolsManager : public ph::Component, public IPoolsManager {
 public:
  static constexpr int32_t kDefaultInitialCountPerType = 4;

  // The templates are authored in the scene and must outlive the manager (a null entry is a
  // missing template). The pools are built when the component is created.
  explicit PoolsManager(std::vector<const ph::Template*> objectsForPooling,
                        int32_t initialCountPerType = kDefaultInitialCountPerType)
      : _objectsForPooling(std::move(objectsForPooling)),
        _initialCountPerType(initialCountPerType) {}

  std::vector<std::string> AvailableTypes() const override;
  const ph::Template* GetTemplate(std::string_view key) const override;
  using IPoolsManager::Get;
  ph::Node* Get(std::string_view key) override;
  bool Return(ph::Node& obj) override;
  bool Remove(ph::Node& obj) override;
  void ReturnAll() override;
  void RemoveAll() override;

  // The pool kept under `key`, or null.
  Pool* FindPool(std::string_view key) const;

 protected:
  void Awake() override;

 private:
  // The type key of a template: read from a copy the pool already made, else from a copy built
  // under an inactive holder, so that none of its components wake up.
  std::string TypeKeyOf(Pool& pool);
  Pool* PoolOf(const ph::Node& obj) const;

  std::vector<const ph::Template*> _objectsForPooling;
  int32_t _initialCountPerType;
  // In registration order, as AvailableTypes lists them.
  std::vector<std::pair<std::string, ph::Ref<Pool>>> _pools;
};

}  // namespace basalt
