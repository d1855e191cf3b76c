/*
 * Owns the root nodes of a scene and hands them over by unique_ptr. TakeRoot gives a root up and
 * AdoptRoot takes one in.
 */
#include "platform/core/scene.h"

#include <algorithm>

namespace ph {

Scene::~Scene() = default;

Node& Scene::CreateNode(std::string name) {
  auto node = std::unique_ptr<Node>(new Node(std::move(name), this, nullptr));
  Node& ref = *node;
  _roots.push_back(std::move(node));
  return ref;
}

Node* Scene::Find(std::string_view name) const {
  for (auto& r : _roots) {
    if (r->Name() == name) return r.get();
    if (Node* n = r->FindChild(name)) return n;
  }
  return nullptr;
}

std::unique_ptr<Node> Scene::TakeRoot(Node& node) {
  // Only roots are searched: a node deeper in the tree yields null and nothing changes.
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == &node; });
  if (it == _roots.end()) return nullptr;
  auto owned = std::move(*it);
  _roots.erase(it);
  return owned;
}

void Scene::AdoptRoot(std::unique_ptr<Node> node) {
  // The whole subtree must point at this scene, not just its root; node must not be null.
  node->SetSceneRecursive(this);
  _roots.push_back(std::move(node));
}

}  // namespace ph
