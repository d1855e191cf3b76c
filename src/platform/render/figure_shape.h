#pragma once
// A figure made of parts that hang on a few joints (a visitor: the pelvis on the hips, an arm
// and its hand on the shoulder), and the whole-figure stand-ins it is drawn with while it is
// small on screen: one mesh, one instance per figure instead of one per part, each vertex
// moved by its own joint and coloured by its own part's material (Renderer::SubmitFigure).
//
// Each stand-in is the figure exactly as its parts would draw at that size, every part at the
// stand-in of its own it would pick then (Mesh::AddLod), so switching over changes nothing on
// screen but the number of instances.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace ph {

struct FigurePart {
  size_t joint = 0;                  // index into the figure's joints
  glm::mat4 at{1.0f};                // where the part sits in its joint's space
  std::shared_ptr<const Mesh> mesh;  // with its own stand-ins
  // The figure's colour for each of the mesh's submeshes (past the end: the last one).
  std::vector<uint8_t> colours;
};

class FigureShape {
 public:
  static constexpr size_t kMaxJoints = 8;
  static constexpr size_t kMaxColours = 8;

  // `jointsAt`: each joint at rest in the space of joint 0, the figure's centre. Stand-ins are
  // made for the figure up to `upToPixels` across (the diameter of its sphere, Radius(), on
  // screen); larger, its parts draw themselves.
  FigureShape(std::vector<FigurePart> parts, std::vector<glm::mat4> jointsAt, size_t colours,
              float upToPixels, const std::string& name);

  size_t JointCount() const { return _jointCount; }
  size_t ColourCount() const { return _colourCount; }
  // About joint 0, enough for any pose of the joints.
  float Radius() const { return _radius; }
  // The stand-in for the figure `pixels` across, or null: too large, draw the parts.
  const Mesh* ForScreenSize(float pixels) const;
  size_t LevelCount() const { return _levels.size(); }

 private:
  struct Level {
    float upToPixels;
    std::shared_ptr<Mesh> mesh;
  };
  std::vector<Level> _levels;  // smallest first
  size_t _jointCount = 0;
  size_t _colourCount = 0;
  float _radius = 0;
};

}  // namespace ph
