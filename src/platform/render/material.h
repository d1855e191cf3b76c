#pragma once
// Surface colour and alpha of what a renderer draws. Renderers share materials by pointer, so
// a change shows on everything that uses it; a per-object copy (Clone) changes one object.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace ph {

enum class Shading {
  Lit,    // sun, sky ambient and fog
  Unlit,  // the colour as it is (signs, glowing bits), still fogged
};

class Material {
 public:
  explicit Material(const glm::vec4& color = glm::vec4(1.0f), std::string name = {},
                    Shading shading = Shading::Lit)
      : _color(color), _name(std::move(name)), _shading(shading) {}
  static std::shared_ptr<Material> Create(const glm::vec4& color = glm::vec4(1.0f),
                                          std::string name = {}, Shading shading = Shading::Lit) {
    return std::make_shared<Material>(color, std::move(name), shading);
  }
  // A ground mark of the given decal layer (see DecalLayer).
  static std::shared_ptr<Material> CreateDecal(const glm::vec4& color, std::string name,
                                               uint8_t decalLayer, Shading shading = Shading::Lit) {
    auto m = Create(color, std::move(name), shading);
    m->SetDecalLayer(decalLayer);
    return m;
  }
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  Shading GetShading() const { return _shading; }
  void SetShading(Shading shading) { _shading = shading; }
  // Drawn after the opaque scene, back to front, without writing depth.
  bool IsTransparent() const { return _color.a < 0.999f; }
  // A mark on the ground (a queue's frame and slot marks, a zone's ring, a road's dashes).
  // Layer 0 is an ordinary surface. Opaque parts of layers 1 and up are drawn after every
  // ordinary opaque part, lowest layer first, pulled towards the camera by their layer and
  // without writing depth: a mark level with the surface it lies on always shows on it and
  // never flickers, a higher layer shows over a lower one, and whatever stands on a mark
  // still hides it.
  uint8_t DecalLayer() const { return _decalLayer; }
  void SetDecalLayer(uint8_t layer) { _decalLayer = layer; }

 private:
  glm::vec4 _color;
  std::string _name;
  Shading _shading;
  uint8_t _decalLayer = 0;
};

}  // namespace ph
