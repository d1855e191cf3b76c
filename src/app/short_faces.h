#pragma once
// Flat surfaces in faces short enough to be fogged per vertex. The renderer works the fog out
// per pixel on any mesh with a face longer than a few metres (fog is not linear across a long
// face), and on a software rasteriser that per-pixel fog on the grass, which fills most of
// the screen, is a large share of a frame. Every extra face costs the rasteriser too, so
// the grids take faces as long as the fog allows, and no more of them than the eye can see.

#include <glm/vec2.hpp>

#include "platform/render/mesh_data.h"

namespace app {

// The longest edge (a cell's diagonal too) the renderer still fogs per vertex, in metres: a
// little under its limit.
inline constexpr float kShortEdge = 7.5f;

// A plane of `size` in the xz plane, centred on the origin and facing up, in a grid of
// cells whose diagonal is at most `maxEdge`.
ph::MeshData ShortFacedPlane(const glm::vec2& size, float maxEdge = kShortEdge);

// The four upright faces of a box of `size` (a slab's edges, where a short-faced plane makes
// its top). Long, so fogged per pixel, but a slab's edges are a pixel or two on screen.
ph::MeshData SidesOf(const glm::vec3& size);

// The grass in two parts: the field, a short-faced plane of `size`, and the skirt from the
// field's border out to at least `reach` in every direction, in long faces. The skirt's inner
// edge has the field's own border vertices, so the two meet without cracks. Only the skirt,
// far off and small on screen, takes the per-pixel fog.
struct GroundMeshes {
  ph::MeshData field;
  ph::MeshData skirt;
};
GroundMeshes BuildGroundMeshes(const glm::vec2& size, float reach, float maxEdge = kShortEdge);

}  // namespace app
