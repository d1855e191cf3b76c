#pragma once
// A linked GLSL program with its uniform locations looked up once. Needs a current context.

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace ph {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message under `name` and returns false.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  bool IsValid() const { return _program != 0; }
  void Use() const;
  unsigned Id() const { return _program; }

  int Location(const char* uniform);
  void Set(const char* uniform, float v);
  void Set(const char* uniform, int v);
  void Set(const char* uniform, const glm::vec2& v);
  void Set(const char* uniform, const glm::vec3& v);
  void Set(const char* uniform, const glm::vec4& v);
  void Set(const char* uniform, const glm::mat4& m);

 private:
  unsigned _program = 0;
  std::unordered_map<std::string, int> _locations;
};

}  // namespace ph
