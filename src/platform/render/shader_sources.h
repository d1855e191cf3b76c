#pragma once
// The GLSL of the 3D passes. Every program that fogs takes the same fog function and
// uniforms (uCameraPosition, uFogColor, uFogRange), so the sky's colour comes in at the same
// distance on meshes, sprites and particles.

#include <string>

namespace ph::shaders {

struct ProgramSource {
  std::string vertex;
  std::string fragment;
};

// Lit and unlit meshes, instanced: per instance a model matrix, a normal matrix and a colour.
ProgramSource Lit();
// Ground sprites (blob shadows, dots) lying on what is drawn, instanced.
ProgramSource Sprite();
// Camera-facing particle quads, instanced.
ProgramSource Particle();

}  // namespace ph::shaders
