#pragma once
// The GLSL of the 3D passes. Every program that fogs takes the same fog function and
// uniforms (uCameraPosition, uFogColor, uFogRange), so the sky's colour comes in at the same
// distance on meshes, sprites and particles; the instanced programs (meshes, sprites) take the
// same per-instance model matrix and colour.

#include <string>

namespace ph::shaders {

struct ProgramSource {
  std::string vertex;
  std::string fragment;
};

enum class LitFog { PerVertex, PerPixel };
// Lit and unlit meshes, instanced: per instance a model matrix, a normal matrix and a colour.
// Lit per vertex; fogged per vertex (small meshes) or per pixel (large faces).
ProgramSource Lit(LitFog fog);
// Whole figures, instanced, each from its joints' matrices and colours in a buffer texture;
// lit and fogged per vertex as the small meshes are.
ProgramSource LitFigure();
// Ground sprites (blob shadows, dots) lying on what is drawn, instanced.
ProgramSource Sprite();
// Camera-facing particle quads, instanced.
ProgramSource Particle();

}  // namespace ph::shaders
