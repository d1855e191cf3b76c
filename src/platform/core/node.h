#pragma once
// Node: a placed object of a scene. It owns its children and its components; world
// transforms are derived from the local ones when asked for, and cached while neither the
// node nor anything above it has moved since.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"

namespace ph {

class Component;
class Scene;
class Engine;

class Node : public Object {
 public:
  ~Node() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Scene* GetScene() const { return _scene; }
  Engine& GetEngine() const;

  // Activation is immediate: components see OnEnable/OnDisable inside this call.
  void SetActive(bool active);
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }

  // Hierarchy. Children are owned; SetParent moves ownership (nullptr: a root of its scene).
  Node* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
  size_t ChildCount() const { return _children.size(); }
  Node* Child(size_t i) const { return _children[i].get(); }
  Node& CreateChild(std::string name);
  void SetParent(Node* parent, bool worldPositionStays = true);
  bool IsChildOf(const Node& ancestor) const;
  // Depth-first search of the subtree below this node by name.
  Node* FindChild(std::string_view name) const;
  bool IsDestroyRequested() const { return _destroyRequested; }

  // Local transform.
  const glm::vec3& LocalPosition() const { return _localPosition; }
  const glm::quat& LocalRotation() const { return _localRotation; }
  const glm::vec3& LocalScale() const { return _localScale; }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  // As given, unnormalised: puts back a rotation read from LocalRotation() to the bit.
  void RestoreLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World transform.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);
  const glm::mat4& LocalToWorld() const;
  const glm::mat4& WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));
  // Raised whenever the world transform may have changed (a counter for caches): it differs
  // from a kept value once the node or anything above it has moved since.
  uint64_t TransformVersion() const {
    UpdateWorld();
    return _worldVersion;
  }

  // Components, in the order they were added.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This node first, then its children depth-first; inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  Node(std::string name, Scene* scene, Node* parent);

  Component& AttachComponent(std::unique_ptr<Component> c);
  void LocalChanged();
  void UpdateWorld() const;
  void UpdateActiveInHierarchy(bool parentActive);
  void SetSceneRecursive(Scene* scene);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  // Moving a node costs O(1): it flags its own local transform and raises the process-wide
  // move count. The world matrix is worked out when read, from the parent's (brought up to
  // date first): a node whose parent's world version is still the one it was built from and
  // whose own local transform is unchanged keeps its matrix. A node checked since the last
  // move anywhere skips even that walk, so a frame's reads touch each read node and its
  // ancestors once, and nodes no one reads cost nothing.
  // The fields a read touches come first, together.
  Node* _parent = nullptr;
  mutable uint64_t _checkedAtMove = 0;    // the move count when last found up to date
  mutable uint64_t _worldVersion = 0;     // raised each time _world is worked out again
  mutable uint64_t _builtFromParent = 0;  // the parent's _worldVersion _world was built from
  mutable uint64_t _inverseVersion = 0;   // the _worldVersion _worldInverse was built from
  mutable bool _localChanged = true;      // since _world was last worked out (or reparented)
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1, 0, 0, 0};
  glm::vec3 _localScale{1.0f};
  mutable glm::mat4 _world{1.0f};

  std::string _name;
  Scene* _scene = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  mutable glm::mat4 _worldInverse{1.0f};  // children placed in world space need it often
};

}  // namespace ph

#include "platform/core/component.h"

namespace ph {

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  AttachComponent(std::move(owned));
  return ref;
}

template <class T>
T* Node::GetComponent() const {
  for (auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
  return out;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (auto& c : _components) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (auto& child : _children) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->_parent)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace ph
