// Shader source adaptation and program building for the renderer (GL function table).
#include "platform/window/Shader.h"

#include "platform/window/GlApi.h"

namespace engine {

using namespace gl;

// Fits a GLSL text to the context's dialect and builds a linked program from a vertex and a
// fragment stage. Build stops at the first failure and puts the stage and the driver's log in the
// error. The new program replaces the held one only once it has linked, so a failed rebuild leaves
// the old one in use.
std::string AdaptShaderSource(std::string_view source, GlFlavor flavor) {
  const char* version = flavor == GlFlavor::Es30 ? "#version 300 es" : "#version 330 core";
  std::string_view body = source;
  // Skip leading blank lines so a raw-string literal that starts with a newline still works.
  while (!body.empty() && (body.front() == '\n' || body.front() == '\r' || body.front() == ' ')) body.remove_prefix(1);
  if (body.starts_with("#version")) {
    const auto eol = body.find('\n');
    body = eol == std::string_view::npos ? std::string_view{} : body.substr(eol + 1);
  }
  std::string out = version;
  out += '\n';
  out += body;
  return out;
}

namespace {

// A shader's or a program's info log, without the trailing terminator and newlines.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
  // The reported length counts the terminator. With no log the buffer still has one byte, and the
  // loop below strips it.
  GLint len = 0;
  getIv(id, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
  getLog(id, len, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// On success the caller owns the shader; on failure it is already deleted, the log is filled and 0
// comes back, which GL never uses as a shader's name.
unsigned Compile(GLenum stage, const std::string& text, std::string& log) {
  const GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (id_ && glDeleteProgram) glDeleteProgram(id_);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, GlFlavor flavor,
                          std::string& error) {
  std::string log;
  const unsigned vs = Compile(GL_VERTEX_SHADER, AdaptShaderSource(vertex, flavor), log);
  if (!vs) {
    error = "shader '" + std::string(name) + "': vertex stage: " + log;
    return false;
  }
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, AdaptShaderSource(fragment, flavor), log);
  if (!fs) {
    glDeleteShader(vs);
    error = "shader '" + std::string(name) + "': fragment stage: " + log;
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL keeps an attached shader until its program goes, so deleting here covers both outcomes of
  // the link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    log = InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    error = "shader '" + std::string(name) + "': link: " + log;
    return false;
  }
  // Uniform locations belong to the program they were asked from, so they must be looked up again
  // after a rebuild.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

int ShaderProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

}  // namespace engine
