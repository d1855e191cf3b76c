#pragma once
// Rounded boxes for the park's buildings, buses and attendants: smooth up close, with coarser
// stand-ins once the rounding is only a few pixels wide on screen. A rounded box is 588 faces
// however small it looks, and a software rasteriser sets up every one of them.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"

namespace park {

// `build(segments)` makes the mesh with its roundings in that many steps; 0 asks for chamfered
// boxes instead. The mesh is built with three steps, one step once its smallest rounding
// `radius` is about 3 px on screen and chamfers below about 1.2 px: the outline then moves by
// less than a pixel at each change.
std::shared_ptr<ph::Mesh> WithRoundingStandIns(const std::string& name, float radius,
                                               const std::function<ph::MeshData(int)>& build);

// One rounded box so.
std::shared_ptr<ph::Mesh> RoundedBoxMesh(const std::string& name, const glm::vec3& size,
                                         float radius);

// A rounded box in `segments` steps, or a chamfered one for 0.
ph::MeshData RoundedOrChamfered(const glm::vec3& size, float radius, int segments);

}  // namespace park
