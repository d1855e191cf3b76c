#pragma once
// The forward renderer: takes what is to be drawn this frame (meshes with their materials and
// world matrices, ground sprites, particles) and draws it with one camera. Items that share a
// mesh part and a shading are drawn together in one instanced call, with per-instance
// matrices and colours, so hundreds of figures cost a few draw calls.
//
// Passes, in order: clear, upload of every instance, opaque meshes, ground marks by decal
// layer (Material::DecalLayer), sprites (blob shadows lie on what is already drawn),
// transparent meshes back to front, particles.
//
// A mesh with coarser stand-ins (Mesh::AddLod) is drawn with the one its size on screen asks
// for. The normal matrix of each instance is worked out here once, not per vertex.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/figure_shape.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"

namespace ph {

class ShaderProgram;

struct LightSettings {
  // The way the sunlight travels (from the sun towards the ground).
  glm::vec3 direction = glm::normalize(glm::vec3(0.45f, -1.0f, 0.6f));
  glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
  float sunIntensity = 0.62f;
  // Hemisphere ambient: what faces up gets the sky, what faces down the ground's bounce.
  // With the sun, a face turned to it comes out near its material's own colour.
  glm::vec3 skyColor{0.50f, 0.55f, 0.63f};
  glm::vec3 groundColor{0.34f, 0.31f, 0.30f};
  glm::vec3 fogColor{0.73f, 0.86f, 0.95f};
  float fogStart = 35.0f;  // distance from the camera
  float fogEnd = 110.0f;
  bool fog = true;
};

enum class SpriteShape {
  SoftDisc = 0,  // blob shadow: dark in the middle, fading to nothing at the rim
  Disc = 1,      // a crisp round dot
  Square = 2,
};

struct FrameStats {
  int drawCalls = 0;
  int meshInstances = 0;    // mesh parts drawn, after culling
  int coarseInstances = 0;  // of those, drawn with a coarser stand-in
  int culled = 0;
  int sprites = 0;
  int particles = 0;
  int64_t triangles = 0;
};

class Renderer {
 public:
  // Needs a current GL 3.3 context with the functions loaded (Window::Open does both).
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when a shader failed to build (the log says why).
  bool IsValid() const { return _valid; }
  LightSettings& Light() { return _light; }
  const LightSettings& Light() const { return _light; }

  void BeginFrame(const CameraView& camera, const glm::vec4& clearColor);
  // Submesh i is drawn with materials[i]; submeshes past the end use the last material.
  // Null materials and fully transparent ones draw nothing.
  void Submit(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials,
              const glm::mat4& world);
  void Submit(const Mesh& mesh, const Material& material, const glm::mat4& world);
  // A figure drawn whole with the stand-in its size on screen asks for, from its joints'
  // world matrices (turned and moved, not squashed) and its colours, opaque and lit. False
  // when it is too large for one: then draw its parts. A figure out of view is culled (true).
  bool SubmitFigure(const FigureShape& shape, std::span<const glm::mat4> joints,
                    std::span<const glm::vec4> colours);
  // A unit square in the local xz plane (facing +y), scaled and placed by `world`.
  void SubmitSprite(const glm::mat4& world, const glm::vec4& color,
                    SpriteShape shape = SpriteShape::SoftDisc);
  void SubmitParticles(std::span<const ParticleInstance> particles);
  // Draws everything submitted since BeginFrame into the bound framebuffer.
  void EndFrame();

  // The depth pull of a decal layer (glPolygonOffset's factor and units): none for layer 0,
  // further towards the camera for each layer up.
  struct DecalDepth {
    float factor = 0, units = 0;
  };
  static DecalDepth DecalDepthOf(uint8_t layer) {
    return {-1.0f * static_cast<float>(layer), -4.0f * static_cast<float>(layer)};
  }

  const FrameStats& Stats() const { return _stats; }
  const CameraView& Camera() const { return _camera; }

  // The pixels of the framebuffer drawn last (before it is swapped), opaque, rows from the top.
  Image ReadPixels() const;

 private:
  struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::mat3 normal;  // inverse transpose of the model's 3x3, up to a positive scale
    glm::vec4 color2;  // a two-tone mesh's second part (else the same as color)
  };
  struct SpriteInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 params;  // x: shape
  };
  // A two-tone mesh drawn whole, both parts in one call.
  static constexpr uint32_t kBothTones = 0xffffffffu;
  struct BatchKey {
    const detail::GpuMesh* mesh;
    uint32_t submesh;  // or kBothTones
    Shading shading;
    uint8_t decalLayer = 0;
    bool pixelFog = false;  // a face long enough to need its fog worked out per pixel
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const;
  };
  struct Batch {
    BatchKey key;
    std::vector<MeshInstance> instances;
  };
  struct TransparentItem {
    BatchKey key;
    MeshInstance instance;
    float depth;
  };

  // The whole figures drawn with one stand-in: per figure, three rows of each joint's matrix
  // and then its colours, as texels of the figure buffer.
  struct FigureBatch {
    const detail::GpuMesh* mesh;
    int stride;  // texels per figure
    int joints;
    std::vector<glm::vec4> texels;
  };

  // Byte offsets of each pass's instances in the shared instance buffer.
  struct InstanceLayout {
    size_t opaqueCount = 0;  // mesh instances before the transparent ones
    size_t spriteOffset = 0;
    size_t particleOffset = 0;
  };

  detail::GpuMesh* Upload(const Mesh& mesh);
  // A two-tone mesh's one instance for both parts, if both materials let it (opaque, drawn
  // alike); false to draw each part on its own.
  bool SubmitBothTones(const BatchKey& key, std::span<const std::shared_ptr<Material>> materials,
                       const glm::mat4& world, const glm::mat3& normal);
  void ReleaseUnusedMeshes();
  // The diameter in pixels of a sphere of `radius` at `centre`, for choosing a mesh's detail.
  float ScreenDiameter(const glm::vec3& centre, float radius) const;

  void Clear();
  InstanceLayout UploadInstances();
  void DrawOpaque();
  void UploadFigures();
  void DrawFigures();
  void DrawSprites(size_t byteOffset);
  void DrawTransparent(size_t opaqueCount);
  void DrawParticles(size_t byteOffset);

  void SetupLitPrograms();
  void SetFog(ShaderProgram& p) const;
  void DrawMeshRun(const BatchKey& key, size_t firstInstanceByte, int count);
  void BindMeshInstances(size_t byteOffset);

  bool _valid = false;
  LightSettings _light;
  CameraView _camera;
  Frustum _frustum{};
  float _pixelsPerUnit = 1;  // on screen, of a length one unit in front of the camera
  bool _perspective = true;
  glm::vec4 _clearColor{0, 0, 0, 1};
  FrameStats _stats;

  std::unique_ptr<ShaderProgram> _litProgram;  // fog per vertex
  std::unique_ptr<ShaderProgram> _litPixelFogProgram;
  ShaderProgram* _litInUse = nullptr;
  std::unique_ptr<ShaderProgram> _figureProgram;
  std::unique_ptr<ShaderProgram> _spriteProgram;
  std::unique_ptr<ShaderProgram> _particleProgram;
  std::vector<std::shared_ptr<detail::GpuMesh>> _gpuMeshes;
  std::shared_ptr<Mesh> _spriteQuad;
  unsigned _particleVao = 0;
  unsigned _particleQuadVbo = 0;
  unsigned _instanceVbo = 0;
  size_t _instanceCapacity = 0;
  uint64_t _frame = 0;

  std::vector<Batch> _batches;
  // Indices into _batches in drawing order: ordinary surfaces, then each decal layer.
  std::vector<size_t> _opaqueOrder;
  std::unordered_map<BatchKey, size_t, BatchKeyHash> _batchIndex;
  std::vector<FigureBatch> _figureBatches;
  std::vector<glm::vec4> _figureTexels;
  unsigned _figureBuffer = 0;
  unsigned _figureTexture = 0;
  // What the figure buffer can hold (GL_MAX_TEXTURE_BUFFER_SIZE, at least 65,536 texels), and
  // how much of it this frame's figures take: figures past it draw as parts.
  size_t _figureTexelLimit = 0;
  size_t _figureTexelsSubmitted = 0;
  std::vector<TransparentItem> _transparent;
  std::vector<SpriteInstance> _sprites;
  std::vector<ParticleInstance> _particles;
  std::vector<MeshInstance> _stagingMeshes;
};

}  // namespace ph
