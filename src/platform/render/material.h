#pragma once
// Surface colour and alpha of what a renderer draws. Renderers share materials by pointer, so
// a change shows on everything that uses it; a per-object copy (Clone) changes one object.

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

 private:
  glm::vec4 _color;
  std::string _name;
  Shading _shading;
};

}  // namespace ph
