#pragma once
// Pool: keeps copies of one template. Copies in use are active, free copies wait inactive
// under the pool's node; a request takes the free copy given back last, or makes a new one.
// The pool grows without a limit.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/pools/pool_interfaces.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace basalt {

class Pool : public ph::Component, public IPool {
 public:
  // A new root node called `name` carrying a pool with `initialCount` inactive copies, in the
  // engine's active scene.
  static Pool& Create(const ph::Template& t, int32_t initialCount, std::string name);

  const ph::Template& Template() const override { return _template; }
  using IPool::Get;
  ph::Node& Get() override;
  bool Return(ph::Node& obj) override;
  void ReturnAll() override;
  bool Remove(ph::Node& obj) override;
  void RemoveAll() override;

  int32_t InitialCount() const { return _initialCount; }
  // Every copy, in order of creation; the copies in use; the free copies (last taken first).
  const std::vector<ph::Ref<ph::Node>>& AllItems() const { return _allItemsList; }
  const std::vector<ph::Ref<ph::Node>>& ActiveItems() const { return _activeItemsList; }
  const std::vector<ph::Ref<ph::Node>>& InactiveItems() const { return _inactiveItemsList; }

 private:
  ph::Node& MakeInstance(bool active);
  void MakeInitialCopies();
  // Forgets copies destroyed from outside, so that the lists hold only copies that exist.
  void DropGoneCopies();
  std::string FreeCopyName() const;

  ph::Template _template;
  int32_t _initialCount = 0;
  std::vector<ph::Ref<ph::Node>> _allItemsList;
  std::vector<ph::Ref<ph::Node>> _activeItemsList;
  std::vector<ph::Ref<ph::Node>> _inactiveItemsList;
};

}  // namespace basalt
