/*
 * Turns a vertex and a fragment source into one linked GL program and sets its uniforms by name
 * through a cache of locations. Build has to succeed first, and Use has to come before Set,
 * because the glUniform calls write to whichever program is in use.
 */
#include "platform/render/shader.h"

#include <glad/gl.h>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"

namespace ph {

namespace {

GLuint Compile(std::string_view name, GLenum type, std::string_view source) {
  GLuint s = glCreateShader(type);
  // A string_view need not end in a zero, so GL is given the length too.
  const char* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    log::Error(fmt::format("Shader {} ({}): {}", name,
                           type == GL_VERTEX_SHADER ? "vertex" : "fragment", info));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource) {
  // Both stages are compiled before either is checked, so one Build logs the errors of both.
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(p, sizeof info, nullptr, info);
    log::Error(fmt::format("Shader {} (link): {}", name, info));
    glDeleteProgram(p);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed rebuild leaves the old one
  // usable. Locations belong to one linked program, hence the cleared cache.
  if (_program) glDeleteProgram(_program);
  _program = p;
  _locations.clear();
  return true;
}

void ShaderProgram::Use() const {
  glUseProgram(_program);
}

int ShaderProgram::Location(const char* uniform) {
  auto it = _locations.find(uniform);
  if (it != _locations.end()) return it->second;
  // A name the program does not use gives -1, which is cached as well; glUniform ignores that
  // location, so setting it does nothing.
  const int loc = glGetUniformLocation(_program, uniform);
  _locations.emplace(uniform, loc);
  return loc;
}

void ShaderProgram::Set(const char* u, float v) {
  glUniform1f(Location(u), v);
}
void ShaderProgram::Set(const char* u, int v) {
  glUniform1i(Location(u), v);
}
void ShaderProgram::Set(const char* u, const glm::vec2& v) {
  glUniform2fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, const glm::vec3& v) {
  glUniform3fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, const glm::vec4& v) {
  glUniform4fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, const glm::mat4& m) {
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace ph
