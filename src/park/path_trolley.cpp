/*
 * Sets a trolley's position and rotation from one path time, so they agree: offset 0.75 at
 * progress 0.5 gives 1.25, which loops to 0.25.
 */
#include "park/path_trolley.h"

#include "platform/core/node.h"
#include "platform/path/vertex_path.h"

namespace park {

void PathTrolley::UpdatePositionAtTime(float value) {
  if (!_path) return;
  const float t = _startOffset + value;
  GetNode().SetPosition(_path->GetPointAtTime(t, ph::EndOfPathInstruction::Loop));
  GetNode().SetRotation(_path->GetRotationAtTime(t, ph::EndOfPathInstruction::Loop));
}

}  // namespace park
