#include "platform/render/renderer.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/render/gl_loader.h"
#include "platform/render/shader.h"

namespace ph {

namespace detail {
struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ebo = 0;
  std::vector<Submesh> submeshes;
  const void* owner = nullptr;  // the renderer whose context holds the buffers; null once freed
};
}  // namespace detail

namespace {

// Instance attributes: a model matrix in four columns, then the colour.
constexpr GLuint kModelAttrib = 2;
constexpr GLuint kColorAttrib = 6;
constexpr GLuint kParamsAttrib = 7;
// Meshes no longer referenced anywhere are freed this often.
constexpr uint64_t kReleaseEveryFrames = 120;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix is the inverse transpose up to a scale that normalising removes;
  // it keeps normals right under squashed scales at the price of three cross products.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float mirrored = dot(m[0], cof[0]) < 0.0 ? -1.0 : 1.0;
  vNormal = mirrored * (cof * aNormal);
  vWorld = world.xyz;
  vColor = iColor;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uUnlit;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  // Wrapped diffuse: the terminator is pushed past 90 degrees, so shapes stay soft.
  const float wrap = 0.35;
  float diffuse = clamp((dot(n, uToSun) + wrap) / (1.0 + wrap), 0.0, 1.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.12;
  vec3 lit = vColor.rgb * (ambient + uSunColor * diffuse) + rim * uSkyColor;
  // A soft shoulder instead of clipping: bright faces keep their hue instead of going white.
  vec3 over = max(lit - 0.8, 0.0);
  lit = min(lit, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
  vec3 c = mix(lit, vColor.rgb, uUnlit);
  float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  oColor = vec4(mix(c, uFogColor, fog), vColor.a);
}
)";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorld;
flat out float vShape;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vLocal = aPosition.xz * 2.0;
  vColor = iColor;
  vShape = iParams.x;
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorld;
flat in float vShape;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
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
  float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  a *= vColor.a * (1.0 - fog);
  if (a < 0.002) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

const char* kParticleVertex = R"(#version 330 core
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

const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
  // A square with rounded corners and a soft edge.
  vec2 q = abs(vCorner) * 2.0;
  float d = length(max(q - 0.55, 0.0)) / 0.45;
  float a = (1.0 - smoothstep(0.75, 1.0, d)) * vColor.a;
  if (a < 0.002) discard;
  float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  vec3 c = vColor.rgb * (1.08 - 0.25 * length(vCorner));
  oColor = vec4(mix(c, uFogColor, fog), a);
}
)";

float MaxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

void EnableInstanceAttrib(GLuint index) {
  glEnableVertexAttribArray(index);
  glVertexAttribDivisor(index, 1);
}

}  // namespace

size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h ^= (static_cast<size_t>(k.submesh) << 1) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ static_cast<size_t>(k.shading);
}

Renderer::Renderer()
    : _litProgram(std::make_unique<ShaderProgram>()),
      _spriteProgram(std::make_unique<ShaderProgram>()),
      _particleProgram(std::make_unique<ShaderProgram>()) {
  _valid = _litProgram->Build("lit", kLitVertex, kLitFragment) &&
           _spriteProgram->Build("sprite", kSpriteVertex, kSpriteFragment) &&
           _particleProgram->Build("particle", kParticleVertex, kParticleFragment);
  glGenBuffers(1, &_instanceVbo);

  _spriteQuad = Mesh::Create(MeshData::Plane(glm::vec2(1.0f), 1), "sprite quad");
  Upload(*_spriteQuad);
  glBindVertexArray(_spriteQuad->Gpu()->vao);
  EnableInstanceAttrib(kParamsAttrib);

  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &_particleVao);
  glGenBuffers(1, &_particleQuadVbo);
  glBindVertexArray(_particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, _particleQuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
  for (GLuint a = 1; a <= 3; ++a) EnableInstanceAttrib(a);
  glBindVertexArray(0);
  gl::CheckErrors("renderer set-up");
}

Renderer::~Renderer() {
  for (auto& g : _gpuMeshes) {
    glDeleteVertexArrays(1, &g->vao);
    glDeleteBuffers(1, &g->vbo);
    glDeleteBuffers(1, &g->ebo);
    g->owner = nullptr;
  }
  glDeleteVertexArrays(1, &_particleVao);
  glDeleteBuffers(1, &_particleQuadVbo);
  glDeleteBuffers(1, &_instanceVbo);
}

detail::GpuMesh* Renderer::Upload(const Mesh& mesh) {
  if (const auto& g = mesh.Gpu(); g && g->owner == this) return g.get();
  auto g = std::make_shared<detail::GpuMesh>();
  g->owner = this;
  g->submeshes = mesh.Data().submeshes;
  const MeshData& d = mesh.Data();
  std::vector<float> interleaved;
  interleaved.reserve(d.positions.size() * 6);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
    interleaved.insert(interleaved.end(),
                       {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ebo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4),
               d.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = kModelAttrib; a <= kColorAttrib; ++a) EnableInstanceAttrib(a);
  glBindVertexArray(0);
  mesh.SetGpu(g);
  _gpuMeshes.push_back(g);
  return g.get();
}

void Renderer::ReleaseUnusedMeshes() {
  const size_t before = _gpuMeshes.size();
  std::erase_if(_gpuMeshes, [](const std::shared_ptr<detail::GpuMesh>& g) {
    if (g.use_count() > 1) return false;
    glDeleteVertexArrays(1, &g->vao);
    glDeleteBuffers(1, &g->vbo);
    glDeleteBuffers(1, &g->ebo);
    return true;
  });
  // Batches are keyed by buffer address, which a new mesh may reuse.
  if (_gpuMeshes.size() != before) {
    _batches.clear();
    _batchIndex.clear();
  }
}

void Renderer::BeginFrame(const CameraView& camera, const glm::vec4& clearColor) {
  _camera = camera;
  _frustum = Frustum::FromViewProjection(camera.ViewProjection());
  _clearColor = clearColor;
  _stats = {};
  for (Batch& b : _batches) b.instances.clear();
  _transparent.clear();
  _sprites.clear();
  _particles.clear();
}

void Renderer::Submit(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials,
                      const glm::mat4& world) {
  if (materials.empty() || mesh.SubmeshCount() == 0) return;
  const glm::vec3 centre = glm::vec3(world * glm::vec4(mesh.BoundsCentre(), 1.0f));
  if (!_frustum.IntersectsSphere(centre, mesh.BoundsRadius() * MaxScale(world))) {
    ++_stats.culled;
    return;
  }
  detail::GpuMesh* gpu = Upload(mesh);
  const size_t parts = mesh.SubmeshCount();
  for (size_t i = 0; i < parts; ++i) {
    const Material* m = materials[std::min(i, materials.size() - 1)].get();
    if (!m || m->Alpha() <= 0.0f) continue;
    const BatchKey key{gpu, static_cast<uint32_t>(i), m->GetShading()};
    const MeshInstance inst{world, m->Color()};
    if (m->IsTransparent()) {
      _transparent.push_back({key, inst, (_camera.View() * glm::vec4(centre, 1.0f)).z});
      continue;
    }
    auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
    if (added) _batches.push_back({key, {}});
    _batches[it->second].instances.push_back(inst);
  }
}

void Renderer::Submit(const Mesh& mesh, const Material& material, const glm::mat4& world) {
  // A non-owning pointer: the material outlives this call, which is all the batch needs.
  const std::shared_ptr<Material> borrowed(std::shared_ptr<Material>(),
                                           const_cast<Material*>(&material));
  Submit(mesh, std::span<const std::shared_ptr<Material>>(&borrowed, 1), world);
}

void Renderer::SubmitSprite(const glm::mat4& world, const glm::vec4& color, SpriteShape shape) {
  if (color.a <= 0.0f) return;
  const glm::vec3 centre(world[3]);
  if (!_frustum.IntersectsSphere(centre, 0.71f * MaxScale(world))) {
    ++_stats.culled;
    return;
  }
  _sprites.push_back({world, color, glm::vec4(static_cast<float>(shape), 0, 0, 0)});
}

void Renderer::SubmitParticles(std::span<const ParticleInstance> particles) {
  _particles.insert(_particles.end(), particles.begin(), particles.end());
}

void Renderer::SetupLitProgram(ShaderProgram& p) {
  p.Use();
  p.Set("uViewProjection", _camera.ViewProjection());
  p.Set("uToSun", -glm::normalize(_light.direction));
  p.Set("uSunColor", _light.sunColor * _light.sunIntensity);
  p.Set("uSkyColor", _light.skyColor);
  p.Set("uGroundColor", _light.groundColor);
  p.Set("uCameraPosition", _camera.Position());
  p.Set("uFogColor", _light.fogColor);
  p.Set("uFogRange",
        _light.fog ? glm::vec2(_light.fogStart, _light.fogEnd) : glm::vec2(1e30f, 2e30f));
}

void Renderer::BindMeshInstances(size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(byteOffset + offsetof(MeshInstance, model) + c * 16));
  glVertexAttribPointer(kColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(byteOffset + offsetof(MeshInstance, color)));
}

void Renderer::DrawMeshRun(const BatchKey& key, size_t firstInstanceByte, int count) {
  const Submesh& s = key.mesh->submeshes[key.submesh];
  glBindVertexArray(key.mesh->vao);
  BindMeshInstances(firstInstanceByte);
  _litProgram->Set("uUnlit", key.shading == Shading::Unlit ? 1.0f : 0.0f);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                          Offset(s.indexStart * sizeof(uint32_t)), count);
  ++_stats.drawCalls;
  _stats.meshInstances += count;
  _stats.triangles += static_cast<int64_t>(s.indexCount / 3) * count;
}

void Renderer::EndFrame() {
  const glm::ivec2 size = _camera.PixelSize();
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!_valid) return;

  // Transparent parts far to near; equal neighbours then share a draw call.
  std::sort(_transparent.begin(), _transparent.end(),
            [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });

  // Everything instanced goes up in one buffer: opaque batches, transparent parts, sprites,
  // particles.
  _stagingMeshes.clear();
  for (const Batch& b : _batches)
    _stagingMeshes.insert(_stagingMeshes.end(), b.instances.begin(), b.instances.end());
  const size_t opaqueCount = _stagingMeshes.size();
  for (const TransparentItem& t : _transparent) _stagingMeshes.push_back(t.instance);
  const size_t meshBytes = _stagingMeshes.size() * sizeof(MeshInstance);
  const size_t spriteBytes = _sprites.size() * sizeof(SpriteInstance);
  const size_t particleBytes = _particles.size() * sizeof(ParticleInstance);
  const size_t total = meshBytes + spriteBytes + particleBytes;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  if (total > _instanceCapacity) _instanceCapacity = std::max(total, _instanceCapacity * 2);
  // Orphaning: the driver hands out fresh storage instead of waiting for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
               GL_STREAM_DRAW);
  if (meshBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, meshBytes, _stagingMeshes.data());
  if (spriteBytes) glBufferSubData(GL_ARRAY_BUFFER, meshBytes, spriteBytes, _sprites.data());
  if (particleBytes)
    glBufferSubData(GL_ARRAY_BUFFER, meshBytes + spriteBytes, particleBytes, _particles.data());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes are wound with their face normal by the right-hand rule; the left-handed view
  // shows those front faces clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  SetupLitProgram(*_litProgram);
  size_t offset = 0;
  for (const Batch& b : _batches) {
    if (b.instances.empty()) continue;
    DrawMeshRun(b.key, offset, static_cast<int>(b.instances.size()));
    offset += b.instances.size() * sizeof(MeshInstance);
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  if (!_sprites.empty()) {
    glDisable(GL_CULL_FACE);
    // Lifted towards the camera so a shadow on the ground plane never flickers into it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    _spriteProgram->Use();
    _spriteProgram->Set("uViewProjection", _camera.ViewProjection());
    _spriteProgram->Set("uCameraPosition", _camera.Position());
    _spriteProgram->Set("uFogRange", _light.fog ? glm::vec2(_light.fogStart, _light.fogEnd)
                                                : glm::vec2(1e30f, 2e30f));
    const detail::GpuMesh* quad = _spriteQuad->Gpu().get();
    glBindVertexArray(quad->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                            Offset(meshBytes + offsetof(SpriteInstance, model) + c * 16));
    glVertexAttribPointer(kColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                          Offset(meshBytes + offsetof(SpriteInstance, color)));
    glVertexAttribPointer(kParamsAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                          Offset(meshBytes + offsetof(SpriteInstance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quad->submeshes[0].indexCount),
                            GL_UNSIGNED_INT, Offset(0), static_cast<GLsizei>(_sprites.size()));
    ++_stats.drawCalls;
    _stats.sprites = static_cast<int>(_sprites.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
  }

  if (!_transparent.empty()) {
    SetupLitProgram(*_litProgram);
    size_t i = opaqueCount;
    const size_t end = _stagingMeshes.size();
    while (i < end) {
      const BatchKey& key = _transparent[i - opaqueCount].key;
      size_t j = i + 1;
      while (j < end && _transparent[j - opaqueCount].key == key) ++j;
      DrawMeshRun(key, i * sizeof(MeshInstance), static_cast<int>(j - i));
      i = j;
    }
  }

  if (!_particles.empty()) {
    glDisable(GL_CULL_FACE);
    _particleProgram->Use();
    _particleProgram->Set("uViewProjection", _camera.ViewProjection());
    _particleProgram->Set("uCameraRight", _camera.Right());
    _particleProgram->Set("uCameraUp", _camera.Up());
    _particleProgram->Set("uCameraPosition", _camera.Position());
    _particleProgram->Set("uFogColor", _light.fogColor);
    _particleProgram->Set("uFogRange", _light.fog ? glm::vec2(_light.fogStart, _light.fogEnd)
                                                  : glm::vec2(1e30f, 2e30f));
    const size_t base = meshBytes + spriteBytes;
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(base + offsetof(ParticleInstance, position)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(base + offsetof(ParticleInstance, rotation)));
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(_particles.size()));
    ++_stats.drawCalls;
    _stats.particles = static_cast<int>(_particles.size());
    glEnable(GL_CULL_FACE);
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  if (++_frame % kReleaseEveryFrames == 0) ReleaseUnusedMeshes();
#ifndef NDEBUG
  gl::CheckErrors("the 3D pass");
#endif
}

Image Renderer::ReadPixels() const {
  Image img;
  img.width = _camera.PixelSize().x;
  img.height = _camera.PixelSize().y;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  GLint readFbo = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  glReadBuffer(readFbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  img.FlipVertically();
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace ph
