/*
 * Resolves the OpenGL entry points through SDL, turns down contexts older than 3.3 and drains
 * pending GL errors into the log.
 */
#include "platform/render/gl_loader.h"

#include <SDL.h>
#include <glad/gl.h>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace ph::gl {

namespace {
GLADapiproc SdlLookup(const char* name) {
  return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}
}  // namespace

bool LoadFunctions() {
  const int version = gladLoadGL(&SdlLookup);
  if (version == 0) {
    log::Error("OpenGL: could not load the entry points of the current context");
    return false;
  }
  const int major = GLAD_VERSION_MAJOR(version);
  const int minor = GLAD_VERSION_MINOR(version);
  // 4.0 passes although its minor number is below 3; 3.2 does not.
  if (major < 3 || (major == 3 && minor < 3)) {
    log::Error(fmt::format("OpenGL 3.3 core is needed, the driver gives {}.{}", major, minor));
    return false;
  }
  return true;
}

bool CheckErrors(const char* where) {
  bool clean = true;
  // One call returns and clears one error, so this repeats until none is left to be blamed on a
  // later place.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    log::Error(fmt::format("OpenGL error 0x{:04X} at {}", static_cast<unsigned>(e), where));
    clean = false;
  }
  return clean;
}

}  // namespace ph::gl
