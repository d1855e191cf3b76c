/*
 * Builds a pool for each usable template when the component wakes, then serves requests by text
 * key. Taking a copy looks the pool up by that key, while giving one back first reads the key from
 * the object's ITypedElement. A missing key, component or pool gives null or false, not an error.
 */
#include "framework/pools/pools_manager.h"

#include "platform/core/log.h"

namespace basalt {

void PoolsManager::Awake() {
  // The pools' copies live under pool nodes of their own; children here would be mistaken
  // for pooled objects by whoever authored them.
  if (GetNode().ChildCount() > 0) {
    SetEnabled(false);
    ph::log::Error("Remove all children from this game object: " + GetNode().Name());
    return;
  }
  for (const ph::Template* t : _objectsForPooling) {
    if (!t || FindPool(t->name)) {
      ph::log::Error("Duplicate template for pooling: " + (t ? t->name : std::string("None")));
      continue;
    }
    Pool& pool = Pool::Create(*t, _initialCountPerType, "Pool");
    const std::string key = TypeKeyOf(pool);
    if (key.empty() || FindPool(key)) {
      ph::log::Error("No type found on template: " + t->name);
      continue;
    }
    _pools.emplace_back(key, ph::Ref<Pool>(pool));
  }
}

// The first live copy decides, since all copies come from one template; the probe is built only
// when the pool has no live copy.
std::string PoolsManager::TypeKeyOf(Pool& pool) {
  for (const auto& ref : pool.AllItems()) {
    if (ph::Node* copy = ref.Get()) {
      const ITypedElement* typed = copy->GetComponent<ITypedElement>();
      return typed ? typed->TypeAsString() : std::string();
    }
  }
  ph::Engine& engine = GetEngine();
  ph::Node& holder = engine.CreateNode("PoolTypeProbe");
  // Must come before the probe is built, because under an active parent its components would wake.
  holder.SetActive(false);
  ph::Node& probe =
      engine.Instantiate(pool.Template(), glm::vec3(0), glm::quat(1, 0, 0, 0), &holder);
  const ITypedElement* typed = probe.GetComponent<ITypedElement>();
  // Kept as a string of its own, because the probe is destroyed together with its holder.
  std::string key = typed ? typed->TypeAsString() : std::string();
  engine.Destroy(holder);
  return key;
}

Pool* PoolsManager::FindPool(std::string_view key) const {
  // A pool that is gone reads as null, like an unknown key, though AvailableTypes still lists its
  // key.
  for (const auto& [name, pool] : _pools)
    if (name == key) return pool.Get();
  return nullptr;
}

Pool* PoolsManager::PoolOf(const ph::Node& obj) const {
  const ITypedElement* typed = obj.GetComponent<ITypedElement>();
  return typed ? FindPool(typed->TypeAsString()) : nullptr;
}

std::vector<std::string> PoolsManager::AvailableTypes() const {
  std::vector<std::string> keys;
  keys.reserve(_pools.size());
  for (const auto& entry : _pools) keys.push_back(entry.first);
  return keys;
}

const ph::Template* PoolsManager::GetTemplate(std::string_view key) const {
  Pool* pool = FindPool(key);
  return pool ? &pool->Template() : nullptr;
}

ph::Node* PoolsManager::Get(std::string_view key) {
  Pool* pool = FindPool(key);
  return pool ? &pool->Get() : nullptr;
}

bool PoolsManager::Return(ph::Node& obj) {
  // The key only picks the pool; the pool itself refuses an object that is not in use from it.
  Pool* pool = PoolOf(obj);
  return pool && pool->Return(obj);
}

bool PoolsManager::Remove(ph::Node& obj) {
  Pool* pool = PoolOf(obj);
  return pool && pool->Remove(obj);
}

void PoolsManager::ReturnAll() {
  for (const auto& entry : _pools)
    if (Pool* pool = entry.second.Get()) pool->ReturnAll();
}

void PoolsManager::RemoveAll() {
  for (const auto& entry : _pools)
    if (Pool* pool = entry.second.Get()) pool->RemoveAll();
}

}  // namespace basalt
