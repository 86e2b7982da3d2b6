#pragma once
// GLSL programs: sources are written once in GLSL ES 3.00; the desktop 3.3 core fallback
// gets the same text with its version line rewritten.

#include <string>
#include <string_view>

namespace engine {

/// @brief Which flavour of GL the context speaks.
enum class GlFlavor { Es30, Desktop33 };

/// @brief The source for `flavor`: "#version 300 es" becomes "#version 330 core" on desktop.
/// A source without a version line gets one; everything after the version line is kept.
[[nodiscard]] std::string AdaptShaderSource(std::string_view source, GlFlavor flavor);

/// @brief A linked program; invalid (id 0) with `error` naming the stage and the compiler log.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  /// @brief Compiles and links; needs a current context and loaded GL functions.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, GlFlavor flavor,
             std::string& error);
  [[nodiscard]] unsigned id() const { return id_; }
  /// @brief Uniform location by name (-1 when the linker dropped it).
  [[nodiscard]] int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

}  // namespace engine
