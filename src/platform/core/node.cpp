/*
 * Keeps a tree of owned nodes, each with a local position, rotation and scale, and derives world
 * values from them on request. Setters store local values and mark the node as moved; readers of
 * the matrix go through UpdateWorld, which first brings the ancestors up to date and rebuilds only
 * what changed. World setters convert into the parent's space and then use the local setters.
 * Activation runs the other way, pushed down the tree at once, with components told on the way.
 */
#include "platform/core/node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace ph {

namespace {
// How many times any node anywhere has moved (or changed parent): a node checked at this count
// is up to date. Nodes belong to one thread, the engine's. 64 bits: a crowd moves ~10^6 nodes a
// second, and a count that came round again would keep a stale matrix.
uint64_t gMoves = 1;
}  // namespace

// Takes over the parent's activity without calling anything, as a new node has no components yet.
Node::Node(std::string name, Scene* scene, Node* parent)
    : _parent(parent), _name(std::move(name)), _scene(scene) {
  _activeInHierarchy = parent ? parent->_activeInHierarchy : true;
}

// Cleared by hand because members are destroyed in reverse order of declaration, which would drop
// the components before the children.
Node::~Node() {
  // Children first, then own components, so nothing below outlives what it hangs on.
  _children.clear();
  _components.clear();
}

Engine& Node::GetEngine() const {
  return _scene->GetEngine();
}

Node& Node::CreateChild(std::string name) {
  auto child = std::unique_ptr<Node>(new Node(std::move(name), _scene, this));
  Node& ref = *child;
  _children.push_back(std::move(child));
  return ref;
}

// True at any depth below the ancestor; a node is not a child of itself.
bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = _parent; n; n = n->_parent)
    if (n == &ancestor) return true;
  return false;
}

// A whole branch is searched before the next sibling: with children A and B, where A has its own
// child named B, looking for "B" finds the one under A.
Node* Node::FindChild(std::string_view name) const {
  for (auto& c : _children) {
    if (c->_name == name) return c.get();
    if (Node* n = c->FindChild(name)) return n;
  }
  return nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  assert(!(parent && (parent == this || parent->IsChildOf(*this))) && "parent cycle");
  // The world pose has to be read before the links change, since it is derived through the old
  // parent.
  const glm::vec3 pos = Position();
  const glm::quat rot = Rotation();
  const glm::vec3 scale = LossyScale();

  // Holds the ownership between the two lists; without it, erasing the entry would destroy this
  // node.
  std::unique_ptr<Node> self;
  if (_parent) {
    auto& siblings = _parent->_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = _scene->TakeRoot(*this);
  }
  _parent = parent;
  if (parent) {
    if (parent->_scene != _scene) SetSceneRecursive(parent->_scene);
    parent->_children.push_back(std::move(self));
  } else {
    _scene->AdoptRoot(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    if (parent) {
      const glm::vec3 ps = parent->LossyScale();
      // Undoes the new parent's scale per axis: a world scale of 6 under a parent scale of 3
      // becomes 2 locally. A parent axis of 0 cannot be divided out and gives 0.
      _localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                              ps.z != 0 ? scale.z / ps.z : 0);
    } else {
      _localScale = scale;
    }
  }
  // Needed even when the local values stay the same: the new parent's version may happen to equal
  // the one kept from the old parent, and the matrix would then look current.
  LocalChanged();
  // Comes last, so components told of a change already see the new parent, scene and pose.
  UpdateActiveInHierarchy(!parent || parent->_activeInHierarchy);
}

void Node::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& c : _children) c->SetSceneRecursive(scene);
}

// The node's own flag is kept even under an inactive parent, where it takes effect once the parent
// becomes active.
void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  UpdateActiveInHierarchy(!_parent || _parent->_activeInHierarchy);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && _activeSelf;
  // Children depend on this result and their own flags only, so if it is unchanged the whole
  // subtree is too.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  Engine& engine = GetEngine();
  if (now) {
    // While the build depth is above zero only the flags change, here and below; no component is
    // woken or enabled.
    if (engine._buildDepth == 0) {
      // Walked by index, because a component's callback may add another and reallocate the list,
      // which would break an iterator.
      for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (!c._awoken) {
          c.RunAwakeAndEnable();
        } else {
          c.RefreshEnabledState();
        }
      }
    }
  } else {
    for (size_t i = 0; i < _components.size(); ++i) {
      Component& c = *_components[i];
      c.RefreshEnabledState();
      c.StopAllRoutines();
    }
  }
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(now);
}

Component& Node::AttachComponent(std::unique_ptr<Component> c) {
  // The component has its node and its place in the list before the engine hears of it.
  c->_node = this;
  Component& ref = *c;
  _components.push_back(std::move(c));
  GetEngine().OnComponentAttached(ref);
  return ref;
}

void Node::LocalChanged() {
  _localChanged = true;
  ++gMoves;
}

glm::vec3 Node::LocalEulerAngles() const {
  return QuatToEuler(_localRotation);
}

void Node::SetLocalPosition(const glm::vec3& p) {
  _localPosition = p;
  LocalChanged();
}
void Node::SetLocalRotation(const glm::quat& q) {
  // Kept at unit length, which the conversion to a matrix relies on.
  _localRotation = glm::normalize(q);
  LocalChanged();
}
void Node::RestoreLocalRotation(const glm::quat& q) {
  _localRotation = q;
  LocalChanged();
}
void Node::SetLocalScale(const glm::vec3& s) {
  _localScale = s;
  LocalChanged();
}
void Node::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(EulerToQuat(d));
}

// Say this node was built from parent version 3. If the parent moves, its own update makes that 4,
// the two differ, and this matrix is rebuilt and remembers 4. If an unrelated node moves, only the
// move count differs: the walk up finds matching versions and the matrix stays.
void Node::UpdateWorld() const {
  if (_checkedAtMove == gMoves) return;
  _checkedAtMove = gMoves;
  if (_parent) {
    _parent->UpdateWorld();
    if (_parent->_worldVersion != _builtFromParent) _localChanged = true;
  }
  if (!_localChanged) return;
  // translate * rotate * scale, written out: the rotation's columns scaled, the position
  // beside them. The same numbers as the three matrix products, without two of them (a
  // crowd works out thousands of these a frame).
  glm::mat4 local = glm::mat4_cast(_localRotation);
  local[0] *= _localScale.x;
  local[1] *= _localScale.y;
  local[2] *= _localScale.z;
  local[3] = glm::vec4(_localPosition, 1.0f);
  if (_parent) {
    _world = _parent->_world * local;
    _builtFromParent = _parent->_worldVersion;
  } else {
    _world = local;
  }
  _localChanged = false;
  ++_worldVersion;
}

const glm::mat4& Node::LocalToWorld() const {
  UpdateWorld();
  return _world;
}

const glm::mat4& Node::WorldToLocal() const {
  const glm::mat4& world = LocalToWorld();
  // Both versions start at 0, but the LocalToWorld call above has raised the world's to at least 1
  // on first use, so the initial inverse is never returned.
  if (_inverseVersion != _worldVersion) {
    _worldInverse = glm::inverse(world);
    _inverseVersion = _worldVersion;
  }
  return _worldInverse;
}

glm::vec3 Node::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

// Multiplies the local rotations up to the root instead of reading the matrix, whose columns also
// carry scale.
glm::quat Node::Rotation() const {
  glm::quat q = _localRotation;
  for (const Node* n = _parent; n; n = n->_parent) q = n->_localRotation * q;
  return q;
}

glm::vec3 Node::EulerAngles() const {
  return QuatToEuler(Rotation());
}

// A plain product per axis that ignores rotations between the levels: 2 under 3 gives 6.
glm::vec3 Node::LossyScale() const {
  glm::vec3 s = _localScale;
  for (const Node* n = _parent; n; n = n->_parent) s *= n->_localScale;
  return s;
}

// With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
void Node::SetPosition(const glm::vec3& p) {
  SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(p, 1)) : p);
}

// World rotation is parent * local, so the parent's inverse goes on the left.
void Node::SetRotation(const glm::quat& q) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Node::SetEulerAngles(const glm::vec3& d) {
  SetRotation(EulerToQuat(d));
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorld() * glm::vec4(p, 1));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}

glm::vec3 Node::Forward() const {
  return Rotation() * kForward;
}
glm::vec3 Node::Right() const {
  return Rotation() * kRight;
}
glm::vec3 Node::Up() const {
  return Rotation() * kUp;
}

void Node::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
  const glm::vec3 dir = worldPoint - Position();
  // A point at the node's own position gives no direction, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, up));
}

}  // namespace ph
