/*
 * Draws coloured and textured quads in pixel coordinates from the bottom-left, in batches. Begin
 * sets the size and empties the lists, DrawQuad and DrawRect only record vertices, and Flush
 * uploads them and draws one run after another. Runs keep bare Texture pointers, so a texture must
 * live until the Flush that draws it. GPU copies are made on first use in Bind and shared with
 * their Texture.
 */
#include "platform/render/canvas_renderer.h"

#include <glad/gl.h>

#include "platform/render/gl_loader.h"
#include "platform/render/shader.h"

namespace ph {

namespace detail {
// Held by both the Texture and the renderer's _textures list; the reference count tells when the
// Texture has let go.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  const void* owner = nullptr;
};
}  // namespace detail

namespace {

constexpr uint64_t kReleaseEveryFrames = 120;

// Pixels become clip coordinates: on a screen 200 wide, x = 50 gives 50 / 200 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uPixelSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uPixelSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  oColor = texture(uTexture, vUv) * vColor;
}
)";

void Upload(GLuint id, const Texture& t) {
  glBindTexture(GL_TEXTURE_2D, id);
  const GLint filter = t.Filter() == TextureFilter::Pixel ? GL_NEAREST : GL_LINEAR;
  // GL's default minifying filter expects mipmaps, and with only level 0 uploaded the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up as they are, top row first, so texture coordinate t = 0 is the image's top.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.Pixels().rgba.empty() ? nullptr : t.Pixels().rgba.data());
}

}  // namespace

CanvasRenderer::CanvasRenderer() : _program(std::make_unique<ShaderProgram>()) {
  _valid = _program->Build("canvas", kVertex, kFragment);
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  // The buffer must be bound before the attribute pointers are set, as each records the buffer
  // bound at that moment. Flush later resizes this same buffer, so the pointers stay valid.
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  // One white pixel stands in for no texture: multiplied by the vertex colour it leaves that
  // colour as it is, so one shader serves both cases.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::CheckErrors("canvas set-up");
}

CanvasRenderer::~CanvasRenderer() {
  for (auto& t : _textures) {
    glDeleteTextures(1, &t->id);
    // A Texture may outlive this renderer. With the owner cleared, a later renderer at the same
    // address does not take the deleted id for its own.
    t->owner = nullptr;
  }
  glDeleteTextures(1, &_white);
  glDeleteBuffers(1, &_vbo);
  glDeleteVertexArrays(1, &_vao);
}

void CanvasRenderer::Begin(glm::ivec2 pixelSize) {
  _size = glm::max(pixelSize, glm::ivec2(1));
  _vertices.clear();
  _runs.clear();
  _drawCalls = 0;
  _quads = 0;
  if (++_frames % kReleaseEveryFrames == 0) ReleaseUnused();
}

void CanvasRenderer::DrawQuad(const std::array<glm::vec2, 4>& c, const glm::vec4& color,
                              const Texture* texture, const Rect& uv) {
  if (color.a <= 0.0f) return;
  if (texture && texture->Pixels().Empty()) texture = nullptr;
  // Corners run bottom-left, bottom-right, top-right, top-left. The image's top is at t = 0, so
  // the bottom corners take uv.y + uv.height.
  const glm::vec2 uvs[4] = {{uv.x, uv.y + uv.height},
                            {uv.x + uv.width, uv.y + uv.height},
                            {uv.x + uv.width, uv.y},
                            {uv.x, uv.y}};
  // Only neighbouring quads share a run, because later quads must cover earlier ones: textures A,
  // A, B, A give three runs of 12, 6 and 6 vertices.
  if (_runs.empty() || _runs.back().texture != texture)
    _runs.push_back({texture, _vertices.size(), 0});
  for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back({c[i], uvs[i], color});
  _runs.back().vertexCount += 6;
  ++_quads;
}

void CanvasRenderer::DrawRect(const Rect& r, const glm::vec4& color, const Texture* texture,
                              const Rect& uv) {
  DrawQuad({glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y),
            glm::vec2(r.x + r.width, r.y + r.height), glm::vec2(r.x, r.y + r.height)},
           color, texture, uv);
}

unsigned CanvasRenderer::Bind(const Texture* texture) {
  if (!texture) return _white;
  auto g = texture->Gpu();
  if (!g || g->owner != this) {
    g = std::make_shared<detail::GpuTexture>();
    g->owner = this;
    glGenTextures(1, &g->id);
    texture->SetGpu(g);
    _textures.push_back(g);
  }
  if (g->version != texture->Version()) {
    Upload(g->id, *texture);
    g->version = texture->Version();
  }
  return g->id;
}

void CanvasRenderer::ReleaseUnused() {
  std::erase_if(_textures, [](const std::shared_ptr<detail::GpuTexture>& t) {
    // A count of one means only this list still holds it, so no Texture can bind it again.
    if (t.use_count() > 1) return false;
    glDeleteTextures(1, &t->id);
    return true;
  });
}

void CanvasRenderer::Flush() {
  // With a failed shader the quads are dropped too, or repeated calls would pile them up.
  if (_vertices.empty() || !_valid) {
    _vertices.clear();
    _runs.clear();
    return;
  }
  glViewport(0, 0, _size.x, _size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA for
  // both would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program->Use();
  _program->Set("uPixelSize", glm::vec2(_size));
  _program->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const size_t bytes = _vertices.size() * sizeof(Vertex);
  // At least doubles, so growth is rare: from 1000 bytes, a need of 1200 gives 2000 and a need of
  // 5000 gives 5000. Passing null below asks for new storage, so the driver need not wait for
  // draws still reading the old.
  if (bytes > _capacity) _capacity = std::max(bytes, _capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
  for (const Run& r : _runs) {
    glBindTexture(GL_TEXTURE_2D, Bind(r.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.firstVertex),
                 static_cast<GLsizei>(r.vertexCount));
    ++_drawCalls;
  }
  glBindVertexArray(0);
  // glClear obeys the depth mask, so left off it would keep the next depth clear from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  _vertices.clear();
  _runs.clear();
#ifndef NDEBUG
  gl::CheckErrors("the canvas");
#endif
}

}  // namespace ph
