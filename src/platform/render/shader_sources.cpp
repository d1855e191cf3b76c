/*
 * Puts together the GLSL of the mesh, figure, sprite and particle programs by joining strings: the
 * version line, any defines, the shared instance and fog blocks, then the body of the pass. The
 * order matters, because the defines steer the bodies and the bodies use what the shared blocks
 * declare. Nothing is compiled here, so a mistake in the text shows only when the program is
 * built.
 */
#include "platform/render/shader_sources.h"

namespace ph::shaders {

namespace {

// GLSL wants #version ahead of everything but blanks and comments, so each program starts with
// this and the defines follow it.
constexpr const char* kVersion = "#version 330 core\n";

// How much of the fog's colour a point at `world` takes: none before uFogRange.x from the
// camera, all of it from uFogRange.y on.
constexpr const char* kFog = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
float FogAmount(vec3 world) {
  return clamp((length(world - uCameraPosition) - uFogRange.x) /
               max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
}
)";

// What every instanced program gets per instance: the model matrix in four columns and the
// colour (the renderer's attributes 2-6). Attribute 7 on is the program's own.
constexpr const char* kInstance = R"(
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
mat4 InstanceModel() {
  return mat4(iModel0, iModel1, iModel2, iModel3);
}
)";

// For bodies that declare all their own inputs. The particle body puts its colour and rotation at
// locations 2 and 3 and declares uViewProjection itself, which would clash with kInstance.
std::string Vertex(const char* body) {
  return std::string(kVersion) + body;
}

std::string InstancedVertex(const char* body) {
  return std::string(kVersion) + kInstance + body;
}

// The fog block comes before the body, so the body can call FogAmount and read uFogColor without
// declaring them.
std::string FoggedFragment(const char* body, const char* defines = "") {
  return std::string(kVersion) + defines + kFog + body;
}

// Lit per vertex: the figures are low-poly and the light is soft (wrapped diffuse, hemisphere
// ambient), so this looks the same as per pixel, and a software rasteriser's fragment
// work shrinks to next to nothing. Fogged per vertex too, except with PIXEL_FOG: fog is not
// linear across a large face, such as the ground, which is a single quad. Each value handed
// from the vertex to the fragment stage costs a software rasteriser per triangle, so small
// meshes hand on the colour alone.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
// A two-tone mesh: 1 where the vertex belongs to its second part, which takes iColor2.
layout(location = 10) in float aTone;
layout(location = 11) in vec4 iColor2;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uUnlit;
#ifdef PIXEL_FOG
out vec3 vWorld;
#endif
out vec4 vColor;
#ifdef FIGURE
// A whole figure per instance: its joints' matrices (three rows each), then its colours, in
// one buffer. The vertex's tone is its joint times 8 plus its colour. The joints turn and move
// but do not squash, so their matrix turns the normal too.
uniform samplerBuffer uFigures;
uniform int uFigureBase;    // this draw's first figure, in texels
uniform int uFigureStride;  // texels per figure
uniform int uFigureJoints;
#endif
void main() {
#ifdef FIGURE
  int slot = int(aTone + 0.5);
  int figure = uFigureBase + gl_InstanceID * uFigureStride;
  int joint = figure + (slot / 8) * 3;
  vec4 r0 = texelFetch(uFigures, joint);
  vec4 r1 = texelFetch(uFigures, joint + 1);
  vec4 r2 = texelFetch(uFigures, joint + 2);
  vec4 local = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(r0, local), dot(r1, local), dot(r2, local), 1.0);
  vec4 color = texelFetch(uFigures, figure + uFigureJoints * 3 + slot % 8);
  vec3 n = normalize(vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal)));
#else
  vec4 world = InstanceModel() * vec4(aPosition, 1.0);
  vec4 color = mix(iColor, iColor2, aTone);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
#endif
  // Wrapped diffuse: the terminator is pushed past 90 degrees, so shapes stay soft.
  const float wrap = 0.35;
  float diffuse = clamp((dot(n, uToSun) + wrap) / (1.0 + wrap), 0.0, 1.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
  float rim = edge * edge * edge * 0.12;
  vec3 lit = color.rgb * (ambient + uSunColor * diffuse) + rim * uSkyColor;
  // A soft shoulder instead of clipping: bright faces keep their hue instead of going white.
  // Rational rather than exponential (the same slope at the knee and the same ceiling): this
  // runs for every vertex, and a software rasteriser shades those on one thread.
  vec3 over = max(lit - 0.8, 0.0);
  lit = min(lit, 0.8) + over / (1.0 + 5.0 * over);
  vec3 c = mix(lit, color.rgb, uUnlit);
#ifdef PIXEL_FOG
  vWorld = world.xyz;
#else
  c = mix(c, uFogColor, FogAmount(world.xyz));
#endif
  vColor = vec4(c, color.a);
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
#ifdef PIXEL_FOG
in vec3 vWorld;
#endif
in vec4 vColor;
out vec4 oColor;
void main() {
#ifdef PIXEL_FOG
  oColor = vec4(mix(vColor.rgb, uFogColor, FogAmount(vWorld)), vColor.a);
#else
  oColor = vColor;
#endif
}
)";

// With corners at -0.5 and 0.5, doubling makes vLocal run from -1 to 1, so the rim of a disc lies
// at length 1 whatever the sprite's size. The shape is flat because it is a choice, not a value to
// blend across the quad.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 7) in vec4 iParams;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorld;
flat out float vShape;
void main() {
  vec4 world = InstanceModel() * vec4(aPosition, 1.0);
  vLocal = aPosition.xz * 2.0;
  vColor = iColor;
  vShape = iParams.x;
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// The shape arrives as a float, so the tests fall halfway between the SpriteShape values: 0 is the
// soft disc, 1 the crisp one, and 2 keeps alpha 1 over the whole square. The soft disc eases from
// 1 in the middle through 0.84 at d = 0.25 and 0.5 at d = 0.5 to 0 at the rim. The crisp one fades
// over about one pixel, as fwidth measures it; the 1e-4 floor keeps the two smoothstep edges
// apart.
constexpr const char* kSpriteFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorld;
flat in float vShape;
out vec4 oColor;
void main() {
  float d = length(vLocal);
  float a = 1.0;
  if (vShape < 0.5) {
    float f = clamp(1.0 - d, 0.0, 1.0);
    a = f * f * (3.0 - 2.0 * f);
  } else if (vShape < 1.5) {
    float w = max(fwidth(d), 1e-4);
    a = 1.0 - smoothstep(1.0 - w, 1.0, d);
  }
  // Far away a sprite fades out rather than turning the fog's colour.
  a *= vColor.a * (1.0 - FogAmount(vWorld));
  if (a < 0.002) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

// The corner is turned in the camera's plane before it is scaled, so the quad faces the camera at
// any rotation: at 90 degrees the corner (0.5, 0) becomes (0, 0.5), along uCameraUp. vCorner is
// handed on unturned, so the rounded outline turns with the quad.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  float r = radians(iRotation);
  vec2 c = mat2(cos(r), sin(r), -sin(r), cos(r)) * aCorner;
  vec3 world = iPositionSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * iPositionSize.w;
  vCorner = aCorner;
  vColor = iColor;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// With corners at 0.5, q runs from 0 to 1 and d stays 0 until q passes 0.55. The middle of an
// edge, q = (1, 0), gives d = 1 and a corner, q = (1, 1), gives 1.41; both are fully transparent.
// The colour is brightened to 1.08 in the centre and falls to about 0.96 at the middle of an edge.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 oColor;
void main() {
  // A square with rounded corners and a soft edge.
  vec2 q = abs(vCorner) * 2.0;
  float d = length(max(q - 0.55, 0.0)) / 0.45;
  float a = (1.0 - smoothstep(0.75, 1.0, d)) * vColor.a;
  if (a < 0.002) discard;
  vec3 c = vColor.rgb * (1.08 - 0.25 * length(vCorner));
  oColor = vec4(mix(c, uFogColor, FogAmount(vWorld)), a);
}
)";

}  // namespace

// Both stages must get the same defines: PIXEL_FOG adds vWorld to the vertex outputs and the
// fragment inputs, and the two have to match to link. The vertex stage takes the fog block even
// when fog is per pixel, because its rim light reads uCameraPosition. Its soft shoulder leaves
// light up to 0.8 alone, turns 1.0 into 0.9 and nears 1.0 for very bright faces.
ProgramSource Lit(LitFog fog) {
  const char* defines = fog == LitFog::PerPixel ? "#define PIXEL_FOG\n" : "";
  return {std::string(kVersion) + defines + kInstance + kFog + kLitVertex,
          FoggedFragment(kLitFragment, defines)};
}

// The fragment stage needs no define, since a figure hands on only its colour. The instance block
// is there for uViewProjection; the matrix comes from the buffer. A tone of 19 means joint 2 and
// colour 3, so with 4 joints the rows start at texel 6 of the figure and the colour is texel 15.
// The 8 in that packing limits a figure to 8 colours.
ProgramSource LitFigure() {
  return {std::string(kVersion) + "#define FIGURE\n" + kInstance + kFog + kLitVertex,
          FoggedFragment(kLitFragment)};
}

ProgramSource Sprite() {
  return {InstancedVertex(kSpriteVertex), FoggedFragment(kSpriteFragment)};
}

ProgramSource Particle() {
  return {Vertex(kParticleVertex), FoggedFragment(kParticleFragment)};
}

}  // namespace ph::shaders
