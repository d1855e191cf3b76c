/*
 * Draws the 3D part of a frame with OpenGL, with instancing, in two stages. BeginFrame stores the
 * camera and empties the queues; the submit calls then pick a level of detail, upload meshes on
 * first use and queue instances grouped by what one draw call can share. EndFrame packs the queues
 * into one instance buffer and one texture buffer, then draws opaque batches, figures, sprites,
 * transparent parts and particles in that order. The draw passes find their data by offsets, so
 * they must walk the queues in the order the upload used. GL objects are made, used and deleted
 * here, so the renderer's context must be current from construction to destruction.
 */
#include "platform/render/renderer.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/core/log.h"
#include "platform/render/gl_loader.h"
#include "platform/render/shader.h"
#include "platform/render/shader_sources.h"

namespace ph {

namespace detail {
// Held jointly by the Mesh it was made from and by the renderer's list, so a use count of one
// means that no Mesh refers to it any more. Batches point to it without owning it.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ebo = 0;
  std::vector<Submesh> submeshes;
  float longestEdge = 0;        // of any triangle, in the mesh's own units
  const void* owner = nullptr;  // the renderer whose context holds the buffers; null once freed
};
}  // namespace detail

namespace {

// Instance attributes: a model matrix in four columns, the colour, then a normal matrix in
// three columns and a second colour (meshes) or the sprite's parameters. Attribute 10 is a
// mesh vertex's tone (which of a two-tone mesh's colours it takes).
constexpr GLuint kModelAttrib = 2;
// A matrix attribute takes one location per column: the model matrix fills 2 to 5, so the colour
// sits at 6 and the normal matrix fills 7 to 9.
constexpr GLuint kColorAttrib = 6;
constexpr GLuint kNormalAttrib = 7;
constexpr GLuint kParamsAttrib = 7;
constexpr GLuint kToneAttrib = 10;
constexpr GLuint kColor2Attrib = 11;
// Meshes no longer referenced anywhere are freed this often.
constexpr uint64_t kReleaseEveryFrames = 120;
// Faces longer than this (in the world) are fogged per pixel: across a shorter one the fog
// changes too little to tell a straight blend from the true curve.
constexpr float kVertexFogMaxEdge = 8.0f;

// Covers the whole index list, so every submesh shares one answer. An incomplete last triangle is
// ignored, and a mesh without triangles gives 0, which keeps it on per-vertex fog.
float LongestEdge(const MeshData& d) {
  float longest = 0;
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const glm::vec3 &a = d.positions[d.indices[i]], &b = d.positions[d.indices[i + 1]],
                    &c = d.positions[d.indices[i + 2]];
    longest = std::max({longest, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
  }
  return longest;
}

// The longest of the three axis columns: a matrix scaling by (1, 3, 2) gives 3. Callers multiply a
// radius by it so the sphere still encloses a mesh stretched along one axis.
float MaxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// The cofactor matrix is the inverse transpose up to the determinant; its sign is kept so that
// a mirrored part's normals still point out. Right under squashed scales too.
glm::mat3 NormalMatrix(const glm::mat4& world) {
  // No division takes place, so a flattened part still gets a usable normal: scaling by (1, 0, 1)
  // gives diag(0, 1, 0), where an inverse would not exist. The results are not unit length.
  const glm::mat3 m(world);
  const glm::mat3 cof(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  // The dot product is the determinant. Mirroring by (-1, 1, 1) gives cofactors diag(1, -1, -1)
  // and a determinant of -1; negated, that is diag(-1, 1, 1), so only the x part of a normal
  // flips.
  return glm::dot(m[0], cof[0]) < 0.0f ? -cof : cof;
}

// With fog off the range starts farther away than any scene reaches, so the same programs serve
// both cases without a switch. The two values differ so that the range never has zero width.
glm::vec2 FogRange(const LightSettings& light) {
  return light.fog ? glm::vec2(light.fogStart, light.fogEnd) : glm::vec2(1e30f, 2e30f);
}

// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// A divisor of 1 advances the attribute once per instance instead of once per vertex. Both
// settings belong to the bound vertex array; the pointer itself is set at draw time.
void EnableInstanceAttrib(GLuint index) {
  glEnableVertexAttribArray(index);
  glVertexAttribDivisor(index, 1);
}

}  // namespace

// Shading goes in the low bits, the decal layer from bit 8 and the fog flag at bit 16: shading
// value 1, layer 2 and pixel fog give 1 + 512 + 65536 = 66049. A field that takes part in key
// equality may be left out here, but nothing outside equality may be added.
size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h ^= (static_cast<size_t>(k.submesh) << 1) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ (static_cast<size_t>(k.shading) | static_cast<size_t>(k.decalLayer) << 8 |
              static_cast<size_t>(k.pixelFog) << 16);
}

Renderer::Renderer()
    : _litProgram(std::make_unique<ShaderProgram>()),
      _litPixelFogProgram(std::make_unique<ShaderProgram>()),
      _figureProgram(std::make_unique<ShaderProgram>()),
      _spriteProgram(std::make_unique<ShaderProgram>()),
      _particleProgram(std::make_unique<ShaderProgram>()) {
  const shaders::ProgramSource lit = shaders::Lit(shaders::LitFog::PerVertex),
                               litPixelFog = shaders::Lit(shaders::LitFog::PerPixel),
                               figure = shaders::LitFigure(), sprite = shaders::Sprite(),
                               particle = shaders::Particle();
  // The chain stops at the first program that fails to build. _valid is then false, and EndFrame
  // clears the screen but draws nothing.
  _valid =
      _litProgram->Build("lit", lit.vertex, lit.fragment) &&
      _litPixelFogProgram->Build("lit, fog per pixel", litPixelFog.vertex, litPixelFog.fragment) &&
      _figureProgram->Build("lit figure", figure.vertex, figure.fragment) &&
      _spriteProgram->Build("sprite", sprite.vertex, sprite.fragment) &&
      _particleProgram->Build("particle", particle.vertex, particle.fragment);
  glGenBuffers(1, &_instanceVbo);
  glGenBuffers(1, &_figureBuffer);
  glGenTextures(1, &_figureTexture);
  glBindTexture(GL_TEXTURE_BUFFER, _figureTexture);
  // glGenBuffers only reserves a name; the first bind creates the buffer object, which glTexBuffer
  // needs. The texture stays attached to the buffer, so UploadFigures can replace the contents
  // without touching the texture.
  glBindBuffer(GL_TEXTURE_BUFFER, _figureBuffer);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, _figureBuffer);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  GLint texelLimit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texelLimit);
  // GL promises at least 65536 texels, so the floor matters only if the query reports less. A
  // texel here is one vec4.
  _figureTexelLimit = static_cast<size_t>(std::max(texelLimit, 65536));

  // _spriteQuad keeps its buffers referenced, so ReleaseUnusedMeshes leaves them alone and
  // DrawSprites can use them without another upload.
  _spriteQuad = Mesh::Create(MeshData::Plane(glm::vec2(1.0f), 1), "sprite quad");
  Upload(*_spriteQuad);
  // The quad's vertex array was set up as a mesh's: its attribute 7 holds the parameters.
  glBindVertexArray(_spriteQuad->Gpu()->vao);
  // Upload enabled 8, 9 and 11 for meshes. Sprites have no data for them, and left enabled they
  // would be fetched without a pointer ever having been set.
  glDisableVertexAttribArray(kNormalAttrib + 1);
  glDisableVertexAttribArray(kNormalAttrib + 2);
  glDisableVertexAttribArray(kColor2Attrib);

  // A unit square centred on the origin, listed round its edge because DrawParticles draws it as a
  // triangle fan.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &_particleVao);
  glGenBuffers(1, &_particleQuadVbo);
  glBindVertexArray(_particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, _particleQuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
  // Only enabled here: where the particles begin in the shared buffer changes from frame to frame,
  // so DrawParticles sets the pointers.
  for (GLuint a = 1; a <= 3; ++a) EnableInstanceAttrib(a);
  glBindVertexArray(0);
  gl::CheckErrors("renderer set-up");
}

Renderer::~Renderer() {
  for (auto& g : _gpuMeshes) {
    glDeleteVertexArrays(1, &g->vao);
    glDeleteBuffers(1, &g->vbo);
    glDeleteBuffers(1, &g->ebo);
    // A Mesh can outlive the renderer and still hold this record. With the owner cleared, the test
    // in Upload fails for any later renderer, even one allocated at the same address.
    g->owner = nullptr;
  }
  glDeleteVertexArrays(1, &_particleVao);
  glDeleteBuffers(1, &_particleQuadVbo);
  glDeleteBuffers(1, &_instanceVbo);
  glDeleteTextures(1, &_figureTexture);
  glDeleteBuffers(1, &_figureBuffer);
}

// Returns the mesh's buffers, creating them the first time this renderer meets the mesh. Later
// changes to the mesh's data are not picked up while the record lives. The pointer is valid until
// ReleaseUnusedMeshes drops the record.
detail::GpuMesh* Renderer::Upload(const Mesh& mesh) {
  // A record made by another renderer does not count: its vertex array belongs to that renderer's
  // context. A new record then takes its place in the mesh.
  if (const auto& g = mesh.Gpu(); g && g->owner == this) return g.get();
  auto g = std::make_shared<detail::GpuMesh>();
  g->owner = this;
  g->submeshes = mesh.Data().submeshes;
  const MeshData& d = mesh.Data();
  g->longestEdge = LongestEdge(d);
  std::vector<float> interleaved;
  interleaved.reserve(d.positions.size() * 7);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    // Vertices beyond the end of the normal list get one pointing straight up.
    const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
    // One float with two uses: a figure's slot number for the vertex, or the tone of a two-tone
    // mesh. If the second tone starts at vertex 24, vertices 0 to 23 get 0 and the rest get 1.
    const float tone = mesh.IsFigure()                                    ? mesh.FigureSlots()[i]
                       : mesh.IsTwoTone() && i >= mesh.SecondToneVertex() ? 1.0f
                                                                          : 0.0f;
    interleaved.insert(interleaved.end(),
                       {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z, tone});
  }
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ebo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  // 28 bytes per vertex: position at 0, normal at 12, tone at 24. This must match the order in
  // which the loop above inserts the floats.
  constexpr GLsizei kStride = 7 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(3 * sizeof(float)));
  glEnableVertexAttribArray(kToneAttrib);
  glVertexAttribPointer(kToneAttrib, 1, GL_FLOAT, GL_FALSE, kStride, Offset(6 * sizeof(float)));
  // The index buffer binding is stored in the vertex array, so it must happen while g->vao is
  // bound. The vertex buffer is captured by each glVertexAttribPointer call instead.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4),
               d.indices.data(), GL_STATIC_DRAW);
  // A figure's stand-in takes what it needs per figure from the figure buffer.
  if (!mesh.IsFigure()) {
    for (GLuint a = kModelAttrib; a <= kNormalAttrib + 2; ++a) EnableInstanceAttrib(a);
    EnableInstanceAttrib(kColor2Attrib);
  }
  glBindVertexArray(0);
  mesh.SetGpu(g);
  _gpuMeshes.push_back(g);
  return g.get();
}

// Frees buffers whose Mesh is gone. It runs after drawing, since the queued batches hold plain
// pointers to these records.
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
    // The index stores positions in _batches, so the two have to be emptied together.
    _batches.clear();
    _batchIndex.clear();
    _figureBatches.clear();
  }
}

// Must come before the frame's submit calls: culling, level of detail and transparent depth all
// rely on the camera values set here.
void Renderer::BeginFrame(const CameraView& camera, const glm::vec4& clearColor) {
  _camera = camera;
  _frustum = Frustum::FromViewProjection(camera.ViewProjection());
  _perspective = !camera.GetLens().orthographic;
  // Pixels that one unit covers, at depth 1 for a perspective camera and at any depth for an
  // orthographic one. With a projection entry of 1 and 720 pixels of height it is 360.
  _pixelsPerUnit = camera.Projection()[1][1] * 0.5f * static_cast<float>(camera.PixelSize().y);
  _clearColor = clearColor;
  _stats = {};
  // The batches stay, with their memory, for meshes that return next frame. Some may therefore be
  // empty at draw time, and the draw loops skip those.
  for (Batch& b : _batches) b.instances.clear();
  for (FigureBatch& b : _figureBatches) b.texels.clear();
  _figureTexelsSubmitted = 0;
  _transparent.clear();
  _sprites.clear();
  _particles.clear();
}

// Culls the mesh, picks its level of detail and queues one instance per visible part. Materials
// are read now and their values copied, so a later change to one does not affect what is queued.
void Renderer::Submit(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials,
                      const glm::mat4& world) {
  if (materials.empty() || mesh.SubmeshCount() == 0) return;
  const glm::vec3 centre = glm::vec3(world * glm::vec4(mesh.BoundsCentre(), 1.0f));
  if (!_frustum.IntersectsSphere(centre, mesh.BoundsRadius() * MaxScale(world))) {
    ++_stats.culled;
    return;
  }
  const Mesh& drawn =
      mesh.HasLods()
          ? mesh.ForScreenSize(ScreenDiameter(centre, mesh.BoundsRadius() * MaxScale(world)))
          : mesh;
  const bool coarse = &drawn != &mesh;
  if (drawn.SubmeshCount() == 0) return;  // a stand-in of nothing: too small to see
  detail::GpuMesh* gpu = Upload(drawn);
  // Depends on the instance's scale too: an edge of 3 units scaled by 3 is 9, over the limit of 8,
  // while the same mesh unscaled stays per vertex. That is why the flag is part of the batch key.
  const bool pixelFog = gpu->longestEdge * MaxScale(world) > kVertexFogMaxEdge;
  const glm::mat3 normal = NormalMatrix(world);
  // One draw for both parts if their materials allow it; otherwise nothing was queued and the loop
  // below takes the parts one by one.
  if (drawn.IsTwoTone() &&
      SubmitBothTones({gpu, kBothTones, {}, 0, pixelFog}, materials, world, normal)) {
    if (coarse) ++_stats.coarseInstances;
    return;
  }
  const size_t parts = drawn.SubmeshCount();
  for (size_t i = 0; i < parts; ++i) {
    // The last material serves any parts beyond the list: three parts with two materials use 0, 1,
    // 1.
    const Material* m = materials[std::min(i, materials.size() - 1)].get();
    if (!m || m->Alpha() <= 0.0f) continue;
    const BatchKey key{gpu, static_cast<uint32_t>(i), m->GetShading(), m->DecalLayer(), pixelFog};
    // The colour goes in twice so that vertices of either tone come out the same when a part is
    // drawn alone.
    const MeshInstance inst{world, m->Color(), normal, m->Color()};
    if (coarse) ++_stats.coarseInstances;
    if (m->IsTransparent()) {
      // Transparent parts are listed one by one, not batched, because they must be drawn by depth.
      // The depth is the view-space z of the bounds' centre, which grows with distance in this
      // left-handed view.
      _transparent.push_back({key, inst, (_camera.View() * glm::vec4(centre, 1.0f)).z});
      continue;
    }
    // The index offered is the one a new batch would get; for a known key it is ignored and the
    // stored one is used.
    auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
    if (added) _batches.push_back({key, {}});
    _batches[it->second].instances.push_back(inst);
  }
}

// Queues a two-tone mesh as a single instance carrying both colours. That needs two opaque
// materials that agree in shading and decal layer, as these are set per draw call; if not, it
// returns false and queues nothing.
bool Renderer::SubmitBothTones(const BatchKey& key,
                               std::span<const std::shared_ptr<Material>> materials,
                               const glm::mat4& world, const glm::mat3& normal) {
  const Material* first = materials[0].get();
  // With a single material, both tones use it.
  const Material* second = materials[std::min<size_t>(1, materials.size() - 1)].get();
  if (!first || !second || first->IsTransparent() || second->IsTransparent() ||
      first->GetShading() != second->GetShading() || first->DecalLayer() != second->DecalLayer())
    return false;
  BatchKey both = key;
  both.shading = first->GetShading();
  both.decalLayer = first->DecalLayer();
  auto [it, added] = _batchIndex.try_emplace(both, _batches.size());
  if (added) _batches.push_back({both, {}});
  _batches[it->second].instances.push_back({world, first->Color(), normal, second->Color()});
  return true;
}

// Queues a whole figure as one instance. True means it is dealt with, even if culled or too small
// to show; false means nothing was queued and the caller still has the figure to draw.
bool Renderer::SubmitFigure(const FigureShape& shape, std::span<const glm::mat4> joints,
                            std::span<const glm::vec4> colours) {
  if (joints.size() < shape.JointCount() || colours.size() < shape.ColourCount() ||
      shape.JointCount() == 0)
    return false;
  // The first joint stands for the figure: its position is the centre of the bounding sphere and
  // its scale stretches the radius.
  const glm::vec3 centre(joints[0][3]);
  const float radius = shape.Radius() * MaxScale(joints[0]);
  if (!_frustum.IntersectsSphere(centre, radius)) {
    ++_stats.culled;
    return true;
  }
  const Mesh* level = shape.ForScreenSize(ScreenDiameter(centre, radius));
  if (!level) return false;
  if (level->SubmeshCount() == 0) return true;  // nothing of it shows at this size
  const detail::GpuMesh* gpu = Upload(*level);
  const int jointCount = static_cast<int>(shape.JointCount());
  // Texels per figure: three matrix rows for each joint, then one for each colour. Ten joints and
  // four colours make 34.
  const int stride = jointCount * 3 + static_cast<int>(shape.ColourCount());
  // Tested before anything is queued, so a refused figure leaves no partial data. With 65536
  // texels and a stride of 34, 1927 figures fit.
  if (_figureTexelsSubmitted + static_cast<size_t>(stride) > _figureTexelLimit) return false;
  _figureTexelsSubmitted += static_cast<size_t>(stride);
  // A batch keeps the stride and joint count of its first figure, so shapes that share a level's
  // mesh must also share those counts.
  auto batch = std::find_if(_figureBatches.begin(), _figureBatches.end(),
                            [&](const FigureBatch& b) { return b.mesh == gpu; });
  if (batch == _figureBatches.end())
    batch = _figureBatches.insert(_figureBatches.end(), {gpu, stride, jointCount, {}});
  // The matrix's top three rows: a joint's place is three dot products per vertex.
  for (size_t j = 0; j < shape.JointCount(); ++j) {
    // glm stores columns, so transposing makes rows[0] to rows[2] the matrix's rows. The fourth,
    // (0, 0, 0, 1) for a joint transform, is left out.
    const glm::mat4 rows = glm::transpose(joints[j]);
    batch->texels.insert(batch->texels.end(), {rows[0], rows[1], rows[2]});
  }
  // Extra colours are dropped: one texel too many would shift every later figure in the batch off
  // its stride.
  batch->texels.insert(batch->texels.end(), colours.begin(), colours.begin() + shape.ColourCount());
  ++_stats.coarseInstances;
  return true;
}

void Renderer::Submit(const Mesh& mesh, const Material& material, const glm::mat4& world) {
  // A non-owning pointer: the material outlives this call, which is all the batch needs.
  const std::shared_ptr<Material> borrowed(std::shared_ptr<Material>(),
                                           const_cast<Material*>(&material));
  Submit(mesh, std::span<const std::shared_ptr<Material>>(&borrowed, 1), world);
}

// Approximate size in pixels, used to choose a level of detail. At 360 pixels per unit, a radius
// of 0.5 seen from 10 units away gives 360 / 10 = 36.
float Renderer::ScreenDiameter(const glm::vec3& centre, float radius) const {
  const float diameter = 2.0f * radius * _pixelsPerUnit;
  if (!_perspective) return diameter;
  const float depth = (_camera.View() * glm::vec4(centre, 1.0f)).z;
  // A camera inside the sphere sees it as large as it gets.
  return depth > radius ? diameter / depth : std::numeric_limits<float>::max();
}

void Renderer::SubmitSprite(const glm::mat4& world, const glm::vec4& color, SpriteShape shape) {
  if (color.a <= 0.0f) return;
  const glm::vec3 centre(world[3]);
  // 0.71 is just over half the diagonal of a unit square (0.7071), so the sphere covers the quad
  // however it is turned.
  if (!_frustum.IntersectsSphere(centre, 0.71f * MaxScale(world))) {
    ++_stats.culled;
    return;
  }
  _sprites.push_back({world, color, glm::vec4(static_cast<float>(shape), 0, 0, 0)});
}

// Copied without culling or sorting; particles are drawn in the order they were submitted.
void Renderer::SubmitParticles(std::span<const ParticleInstance> particles) {
  _particles.insert(_particles.end(), particles.begin(), particles.end());
}

// Both kinds of caller put the program in use before setting its fog.
void Renderer::SetFog(ShaderProgram& p) const {
  p.Set("uCameraPosition", _camera.Position());
  p.Set("uFogColor", _light.fogColor);
  p.Set("uFogRange", FogRange(_light));
}

void Renderer::SetupLitPrograms() {
  // The plain lit program comes last so that it is the one left in use, which is what _litInUse
  // then records.
  for (ShaderProgram* p : {_figureProgram.get(), _litPixelFogProgram.get(), _litProgram.get()}) {
    p->Use();
    p->Set("uViewProjection", _camera.ViewProjection());
    // The light's direction points away from the sun, hence the minus. It must not be zero, since
    // that cannot be normalised.
    p->Set("uToSun", -glm::normalize(_light.direction));
    p->Set("uSunColor", _light.sunColor * _light.sunIntensity);
    p->Set("uSkyColor", _light.skyColor);
    p->Set("uGroundColor", _light.groundColor);
    SetFog(*p);
  }
  _litInUse = _litProgram.get();
}

// GL 3.3 draws have no first-instance argument, so the instance pointers are moved to the start of
// the run instead. The mesh's vertex array must already be bound, as it stores them. Matrix
// columns are 16 bytes apart in the model matrix and 12 in the normal matrix.
void Renderer::BindMeshInstances(size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(byteOffset + offsetof(MeshInstance, model) + c * 16));
  glVertexAttribPointer(kColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(byteOffset + offsetof(MeshInstance, color)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalAttrib + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(byteOffset + offsetof(MeshInstance, normal) + c * 12));
  glVertexAttribPointer(kColor2Attrib, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(byteOffset + offsetof(MeshInstance, color2)));
}

// Draws consecutive instances of one key from the shared buffer. SetupLitPrograms must have run
// since any other program was used, or _litInUse would be out of date and a needed switch skipped.
void Renderer::DrawMeshRun(const BatchKey& key, size_t firstInstanceByte, int count) {
  // Both parts of a two-tone mesh lie one after the other in its index buffer.
  const Submesh s =
      key.submesh == kBothTones
          ? Submesh{key.mesh->submeshes[0].indexStart,
                    key.mesh->submeshes[0].indexCount + key.mesh->submeshes[1].indexCount}
          : key.mesh->submeshes[key.submesh];
  glBindVertexArray(key.mesh->vao);
  BindMeshInstances(firstInstanceByte);
  ShaderProgram* program = key.pixelFog ? _litPixelFogProgram.get() : _litProgram.get();
  if (program != _litInUse) {
    program->Use();
    _litInUse = program;
  }
  // Uniforms belong to a program, so this is set after the switch and for every run, as the last
  // run may have used the other value.
  program->Set("uUnlit", key.shading == Shading::Unlit ? 1.0f : 0.0f);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                          Offset(s.indexStart * sizeof(uint32_t)), count);
  ++_stats.drawCalls;
  _stats.meshInstances += count;
  _stats.triangles += static_cast<int64_t>(s.indexCount / 3) * count;
}

// Uploads come first, since every pass reads from them; blended passes come after the opaque ones,
// so that the depth buffer already hides what lies behind solid parts.
void Renderer::EndFrame() {
  Clear();
  if (_valid) {
    const InstanceLayout layout = UploadInstances();
    UploadFigures();
    DrawOpaque();
    DrawSprites(layout.spriteOffset);
    DrawTransparent(layout.opaqueCount);
    DrawParticles(layout.particleOffset);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // Freeing waits until the draws above are done with the batches' mesh pointers.
  if (++_frame % kReleaseEveryFrames == 0) ReleaseUnusedMeshes();
#ifndef NDEBUG
  gl::CheckErrors("the 3D pass");
#endif
}

void Renderer::Clear() {
  const glm::ivec2 size = _camera.PixelSize();
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the depth mask: with writing off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Fills the shared instance buffer and returns where each section starts. If the mesh instances
// take 1000 bytes and the sprites 300, sprites start at 1000 and particles at 1300.
Renderer::InstanceLayout Renderer::UploadInstances() {
  // Transparent parts far to near; equal neighbours then share a draw call.
  std::sort(_transparent.begin(), _transparent.end(),
            [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });

  // Everything instanced goes up in one buffer: opaque batches, transparent parts, sprites,
  // particles.
  _opaqueOrder.resize(_batches.size());
  // Positions are sorted rather than the batches themselves, because _batchIndex refers to batches
  // by position.
  for (size_t i = 0; i < _batches.size(); ++i) _opaqueOrder[i] = i;
  // Layer 0 comes first and decals follow in rising order, which DrawOpaque relies on to change
  // its state in one direction only.
  std::stable_sort(_opaqueOrder.begin(), _opaqueOrder.end(), [this](size_t a, size_t b) {
    return _batches[a].key.decalLayer < _batches[b].key.decalLayer;
  });
  _stagingMeshes.clear();
  for (size_t i : _opaqueOrder)
    _stagingMeshes.insert(_stagingMeshes.end(), _batches[i].instances.begin(),
                          _batches[i].instances.end());
  InstanceLayout layout;
  // Taken before the transparent parts are appended: it is the index of the first of them.
  layout.opaqueCount = _stagingMeshes.size();
  for (const TransparentItem& t : _transparent) _stagingMeshes.push_back(t.instance);
  const size_t meshBytes = _stagingMeshes.size() * sizeof(MeshInstance);
  const size_t spriteBytes = _sprites.size() * sizeof(SpriteInstance);
  const size_t particleBytes = _particles.size() * sizeof(ParticleInstance);
  layout.spriteOffset = meshBytes;
  layout.particleOffset = meshBytes + spriteBytes;
  const size_t total = meshBytes + spriteBytes + particleBytes;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  // Grows to at least double, so a slowly rising load does not resize every frame: a capacity of
  // 100 with 120 needed becomes 200.
  if (total > _instanceCapacity) _instanceCapacity = std::max(total, _instanceCapacity * 2);
  // Orphaning: the driver hands out fresh storage instead of waiting for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
               GL_STREAM_DRAW);
  if (meshBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, meshBytes, _stagingMeshes.data());
  if (spriteBytes)
    glBufferSubData(GL_ARRAY_BUFFER, layout.spriteOffset, spriteBytes, _sprites.data());
  if (particleBytes)
    glBufferSubData(GL_ARRAY_BUFFER, layout.particleOffset, particleBytes, _particles.data());
  return layout;
}

// Joins the batches' texels in batch order; DrawFigures walks the same order to find each batch's
// base. The list is emptied first because its being empty tells the draw pass there are no
// figures.
void Renderer::UploadFigures() {
  _figureTexels.clear();
  for (const FigureBatch& b : _figureBatches)
    _figureTexels.insert(_figureTexels.end(), b.texels.begin(), b.texels.end());
  if (_figureTexels.empty()) return;
  glBindBuffer(GL_TEXTURE_BUFFER, _figureBuffer);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(_figureTexels.size() * sizeof(glm::vec4)),
               _figureTexels.data(), GL_STREAM_DRAW);
}

void Renderer::DrawFigures() {
  if (_figureTexels.empty()) return;
  _figureProgram->Use();
  // Recorded so that a later mesh run sees another program in use and switches back.
  _litInUse = _figureProgram.get();
  _figureProgram->Set("uUnlit", 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_BUFFER, _figureTexture);
  _figureProgram->Set("uFigures", 0);
  int base = 0;
  for (const FigureBatch& b : _figureBatches) {
    if (b.texels.empty()) continue;
    // Every figure added exactly one stride of texels, so the division leaves no remainder.
    const int count = static_cast<int>(b.texels.size()) / b.stride;
    _figureProgram->Set("uFigureBase", base);
    _figureProgram->Set("uFigureStride", b.stride);
    _figureProgram->Set("uFigureJoints", b.joints);
    glBindVertexArray(b.mesh->vao);
    const Submesh& s = b.mesh->submeshes[0];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            Offset(s.indexStart * sizeof(uint32_t)), count);
    ++_stats.drawCalls;
    _stats.meshInstances += count;
    _stats.triangles += static_cast<int64_t>(s.indexCount / 3) * count;
    // The next batch starts where this one ends: three figures of 34 texels put it at 102.
    base += static_cast<int>(b.texels.size());
  }
  glBindTexture(GL_TEXTURE_BUFFER, 0);
}

void Renderer::DrawOpaque() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes are wound with their face normal by the right-hand rule; the left-handed view
  // shows those front faces clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  SetupLitPrograms();
  size_t offset = 0;
  uint8_t layer = 0;
  for (size_t i : _opaqueOrder) {
    const Batch& b = _batches[i];
    if (b.instances.empty()) continue;
    // Happens only on reaching a higher layer. Decals are offset in depth and do not write it, and
    // as no layer 0 batch follows, the state can stay until after the loop.
    if (b.key.decalLayer != layer) {
      layer = b.key.decalLayer;
      const DecalDepth d = DecalDepthOf(layer);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(d.factor, d.units);
      glDepthMask(GL_FALSE);
    }
    DrawMeshRun(b.key, offset, static_cast<int>(b.instances.size()));
    // Advances in step with the upload order. Batches skipped as empty put nothing in the buffer,
    // so they do not disturb it.
    offset += b.instances.size() * sizeof(MeshInstance);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Figures are solid and must write depth again after the decals.
  glDepthMask(GL_TRUE);
  // A software rasteriser shades pixels only once what was drawn is flushed: flushing the
  // park's large meshes here lets its pixel threads fill them while this thread sets up the
  // crowd's many small triangles (the figures are drawn last for that).
  if (!_figureTexels.empty()) glFlush();
  DrawFigures();

  // What follows blends over the opaque scene and leaves its depth alone.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1. These settings hold for sprites, transparent parts and particles
  // alike.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

void Renderer::DrawSprites(size_t byteOffset) {
  if (_sprites.empty()) return;
  // Sprites show from both sides; culling is turned back on at the end for the transparent meshes.
  glDisable(GL_CULL_FACE);
  // Lifted towards the camera so a shadow on the ground plane never flickers into it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  _spriteProgram->Use();
  _spriteProgram->Set("uViewProjection", _camera.ViewProjection());
  SetFog(*_spriteProgram);
  const detail::GpuMesh* quad = _spriteQuad->Gpu().get();
  glBindVertexArray(quad->vao);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                          Offset(byteOffset + offsetof(SpriteInstance, model) + c * 16));
  glVertexAttribPointer(kColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                        Offset(byteOffset + offsetof(SpriteInstance, color)));
  glVertexAttribPointer(kParamsAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                        Offset(byteOffset + offsetof(SpriteInstance, params)));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quad->submeshes[0].indexCount),
                          GL_UNSIGNED_INT, Offset(0), static_cast<GLsizei>(_sprites.size()));
  ++_stats.drawCalls;
  _stats.sprites = static_cast<int>(_sprites.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

// Draws the sorted parts, joining only neighbours with equal keys: A A B A takes three draws.
// Joining the last A with the first two would break the far-to-near order that blending needs.
void Renderer::DrawTransparent(size_t opaqueCount) {
  if (_transparent.empty()) return;
  // Needed again, as figures and sprites have changed the program in use since the opaque pass.
  SetupLitPrograms();
  size_t i = 0;
  while (i < _transparent.size()) {
    const BatchKey& key = _transparent[i].key;
    size_t j = i + 1;
    while (j < _transparent.size() && _transparent[j].key == key) ++j;
    // A see-through ground mark (a zone's disc) is pulled towards the camera as an opaque one.
    const DecalDepth d = DecalDepthOf(key.decalLayer);
    if (key.decalLayer) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(d.factor, d.units);
    }
    // The run's place in the buffer: transparent instances follow the opaque ones in this same
    // sorted order.
    DrawMeshRun(key, (opaqueCount + i) * sizeof(MeshInstance), static_cast<int>(j - i));
    if (key.decalLayer) glDisable(GL_POLYGON_OFFSET_FILL);
    i = j;
  }
}

void Renderer::DrawParticles(size_t byteOffset) {
  if (_particles.empty()) return;
  glDisable(GL_CULL_FACE);
  _particleProgram->Use();
  _particleProgram->Set("uViewProjection", _camera.ViewProjection());
  // The camera's own axes let the shader turn the quads to face the viewer.
  _particleProgram->Set("uCameraRight", _camera.Right());
  _particleProgram->Set("uCameraUp", _camera.Up());
  SetFog(*_particleProgram);
  glBindVertexArray(_particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  // Takes four floats starting at position, so this depends on the order of the members in
  // ParticleInstance.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        Offset(byteOffset + offsetof(ParticleInstance, position)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        Offset(byteOffset + offsetof(ParticleInstance, color)));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        Offset(byteOffset + offsetof(ParticleInstance, rotation)));
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(_particles.size()));
  ++_stats.drawCalls;
  _stats.particles = static_cast<int>(_particles.size());
  glEnable(GL_CULL_FACE);
}

// Reads back the size given by the last BeginFrame. For the window it has to run before
// presenting, since the back buffer's contents are undefined after a swap.
Image Renderer::ReadPixels() const {
  Image img;
  img.width = _camera.PixelSize().x;
  img.height = _camera.PixelSize().y;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  GLint readFbo = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  // The default framebuffer is read from its back buffer; a framebuffer object has none, so its
  // first colour attachment is used.
  glReadBuffer(readFbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL returns the bottom row first, while the image wants the top one first.
  img.FlipVertically();
  // Blending can leave other alpha values in the framebuffer; the picture is made fully opaque.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace ph
