#pragma once
// Loads the OpenGL 3.3 core entry points through SDL for the context that is current.

namespace ph::gl {

// Needs a current context. Logs and returns false when the driver lacks GL 3.3 core.
bool LoadFunctions();

// Logs every pending GL error with the place it was noticed; true when there was none.
bool CheckErrors(const char* where);

}  // namespace ph::gl
