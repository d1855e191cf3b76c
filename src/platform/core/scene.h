#pragma once
// Scene: a named set of root nodes. The engine holds the active scene and the persistent one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/node.h"

namespace ph {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  Engine& GetEngine() const { return *_engine; }

  Node& CreateNode(std::string name);
  const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
  // First node of that name, roots and their subtrees depth-first.
  Node* Find(std::string_view name) const;

  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (auto& r : _roots)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : _roots) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

 private:
  friend class Node;
  friend class Engine;
  std::unique_ptr<Node> TakeRoot(Node& node);
  void AdoptRoot(std::unique_ptr<Node> node);

  Engine* _engine;
  std::string _name;
  std::vector<std::unique_ptr<Node>> _roots;
};

}  // namespace ph
