#pragma once
// PathTrolley: one car of a track ride. Its place is the track's point at its start offset
// plus the lap progress, wrapping round the loop; it faces along the track there.

#include <memory>

#include "platform/core/component.h"

namespace ph {
class VertexPath;
}

namespace park {

class PathTrolley : public ph::Component {
 public:
  // A trolley without a track stays where it is.
  void UpdatePositionAtTime(float value);

  void SetPath(std::shared_ptr<const ph::VertexPath> path) { _path = std::move(path); }
  void SetStartOffset(float offset) { _startOffset = offset; }
  float StartOffset() const { return _startOffset; }

 private:
  std::shared_ptr<const ph::VertexPath> _path;
  float _startOffset = 0.0f;
};

}  // namespace park
