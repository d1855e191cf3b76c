/*
 * Hands out copies of a template and takes them back by moving references between lists. A new
 * copy enters the full list and either the active or the free one; Get and Return move it between
 * those two, and Remove takes it out before destroying it. Get and Return update the lists before
 * calling the copy's IPoolControl components, so a callback that uses the pool finds them up to
 * date.
 */
#include "framework/pools/pool.h"

#include <algorithm>
#include <string>

#include "framework/pools/poolable_element.h"

namespace basalt {
namespace {

using NodeList = std::vector<ph::Ref<ph::Node>>;

// Removes `obj` from the list; false when it was not there.
bool Erase(NodeList& list, const ph::Node& obj) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &obj; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// A copy destroyed from outside (or about to be, at the end of this frame) is never handed out.
bool IsUsable(const ph::Ref<ph::Node>& ref) {
  const ph::Node* node = ref.Get();
  return node && !node->IsDestroyRequested();
}

void CallOnActivated(ph::Node& obj) {
  for (IPoolControl* control : obj.GetComponents<IPoolControl>()) control->CallOnActivated();
}

void CallOnDeactivated(ph::Node& obj) {
  for (IPoolControl* control : obj.GetComponents<IPoolControl>()) control->CallOnDeactivated();
}

}  // namespace

Pool& Pool::Create(const ph::Template& t, int32_t initialCount, std::string name) {
  ph::Node& node = ph::Engine::Current().CreateNode(std::move(name));
  Pool& pool = node.AddComponent<Pool>();
  pool._template = t;
  pool._initialCount = initialCount;
  pool.MakeInitialCopies();
  return pool;
}

void Pool::MakeInitialCopies() {
  // Signed 64-bit arithmetic keeps a negative count from wrapping: -1 with no copies gives -1, and
  // the loop makes none.
  const int64_t missing = int64_t{_initialCount} - static_cast<int64_t>(_allItemsList.size());
  for (int64_t i = 0; i < missing; ++i) MakeInstance(false);
}

ph::Node& Pool::MakeInstance(bool active) {
  ph::Node& root = GetNode();
  ph::Node& copy = GetEngine().Instantiate(_template, root.Position(), root.Rotation(), &root);
  // Named before it joins the list, so the first copy gets number 0.
  copy.SetName(FreeCopyName());
  copy.AddComponent<PoolableElement>()._pool = ph::Ref<Pool>(*this);
  _allItemsList.emplace_back(copy);
  (active ? _activeItemsList : _inactiveItemsList).emplace_back(copy);
  if (copy.ActiveSelf() != active) copy.SetActive(active);
  return copy;
}

// "Pooled_<template>_<copies that exist>", moved on past a number still in use: a copy
// destroyed from outside leaves a gap, and the next copy must not repeat a living one's name.
std::string Pool::FreeCopyName() const {
  const auto taken = [this](const std::string& name) {
    return std::any_of(_allItemsList.begin(), _allItemsList.end(),
                       [&](const auto& r) { return r && r->Name() == name; });
  };
  // With copies 0, 1 and 2, and 1 destroyed and dropped, the size is 2; that number is taken, so
  // the new copy gets 3.
  for (size_t number = _allItemsList.size();; ++number) {
    std::string name = "Pooled_" + _template.name + "_" + std::to_string(number);
    if (!taken(name)) return name;
  }
}

ph::Node& Pool::Get() {
  ph::Node* obj = nullptr;
  if (!_inactiveItemsList.empty()) {
    ph::Ref<ph::Node> last = _inactiveItemsList.back();
    if (IsUsable(last)) {
      obj = last.Get();
      _inactiveItemsList.pop_back();
      _activeItemsList.push_back(last);
      obj->SetActive(true);
    } else {
      // The sweep runs only when the copy at the back is gone, so references to destroyed copies
      // can stay in the lists until then.
      DropGoneCopies();
    }
  }
  if (!obj) obj = &MakeInstance(true);
  CallOnActivated(*obj);
  return *obj;
}

void Pool::DropGoneCopies() {
  const auto gone = [](const ph::Ref<ph::Node>& r) { return !IsUsable(r); };
  std::erase_if(_allItemsList, gone);
  std::erase_if(_activeItemsList, gone);
  std::erase_if(_inactiveItemsList, gone);
}

bool Pool::Return(ph::Node& obj) {
  // Only a copy in use can be given back: a foreign one, or one returned twice, changes nothing,
  // so no copy is listed as free twice.
  if (!Erase(_activeItemsList, obj)) return false;
  _inactiveItemsList.emplace_back(obj);
  obj.SetActive(false);
  CallOnDeactivated(obj);
  return true;
}

void Pool::ReturnAll() {
  // Return erases from the active list, so the loop walks a copy of it.
  const NodeList snapshot = _activeItemsList;
  for (const auto& ref : snapshot)
    if (ph::Node* obj = ref.Get()) Return(*obj);
}

bool Pool::Remove(ph::Node& obj) {
  if (!Erase(_allItemsList, obj)) return false;
  // A copy in use goes through Return first, so its controls are told of the deactivation; for a
  // free one this does nothing. The next line then takes it out of the free list in both cases.
  Return(obj);
  Erase(_inactiveItemsList, obj);
  GetEngine().Destroy(obj);
  return true;
}

void Pool::RemoveAll() {
  const NodeList snapshot = _allItemsList;
  for (const auto& ref : snapshot)
    if (ph::Node* obj = ref.Get()) Remove(*obj);
}

}  // namespace basalt
