/*
 * Declares one global function pointer per OpenGL call, named exactly like the call, so code in
 * this namespace reads like ordinary GL while every call goes through the table. The list macro
 * below is expanded three times: here as declarations, in GlApi.cpp as definitions that start
 * null, and there again as name and address pairs that LoadFunctions walks. A context must be
 * current before LoadFunctions runs, and no entry may be called before it returns true, since that
 * would jump through a null pointer. The prototype switch must stay ahead of the GLES header,
 * which reads it to leave out its own function declarations and keep the pointer types.
 */
#pragma once
// The OpenGL ES 3.0 entry points the renderer uses, taken from the current context at start
// (SDL_GL_GetProcAddress). Loading them, rather than linking one GL library, lets the same
// code drive an ES 3.0 context or the desktop 3.3 core fallback.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

// Every function of the table: type and name. One list so the declaration, the definition
// and the loader cannot drift apart.
#define HV_GL_FUNCTIONS(X)                                   \
  X(PFNGLGETSTRINGPROC, glGetString)                         \
  X(PFNGLGETERRORPROC, glGetError)                           \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                     \
  X(PFNGLVIEWPORTPROC, glViewport)                           \
  X(PFNGLSCISSORPROC, glScissor)                             \
  X(PFNGLCLEARCOLORPROC, glClearColor)                       \
  X(PFNGLCLEARPROC, glClear)                                 \
  X(PFNGLENABLEPROC, glEnable)                               \
  X(PFNGLDISABLEPROC, glDisable)                             \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)         \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                         \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                         \
  X(PFNGLCULLFACEPROC, glCullFace)                           \
  X(PFNGLFRONTFACEPROC, glFrontFace)                         \
  X(PFNGLFINISHPROC, glFinish)                               \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                     \
  X(PFNGLREADPIXELSPROC, glReadPixels)                       \
  X(PFNGLCREATESHADERPROC, glCreateShader)                   \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                   \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                 \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                     \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)           \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                 \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                   \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                     \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                   \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)         \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                 \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                       \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)       \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                         \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                         \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                         \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                         \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                         \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                       \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                       \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)           \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)           \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                       \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                 \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                       \
  X(PFNGLBUFFERDATAPROC, glBufferData)                       \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                 \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)             \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)       \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)             \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)     \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                       \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                   \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                     \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)               \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                     \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                 \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                       \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                 \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                 \
  X(PFNGLTEXIMAGE3DPROC, glTexImage3D)                       \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                 \
  X(PFNGLCOLORMASKPROC, glColorMask)                         \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)             \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)       \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)             \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)   \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus) \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)           \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)     \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)           \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)     \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)             \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                     \
  X(PFNGLREADBUFFERPROC, glReadBuffer)

namespace engine::gl {

// Turns one row of the list into a declaration: X(PFNGLCLEARPROC, glClear) becomes "extern
// PFNGLCLEARPROC glClear;". The extern matters because several source files may include this
// header; without it each would define its own pointer and the link would fail on duplicate
// symbols. The semicolon belongs to the macro because the rows of the list carry no separator of
// their own.
#define HV_GL_DECLARE(type, name) extern type name;
// A new row needs a pointer type that the GLES header declares and the exact GL spelling of the
// name, because the loader turns that name into the string it looks up. The rows also set the load
// order, and loading stops at the first name not found: if glEnable were missing on a first load,
// glClear above it would already be set while glDisable below it would still be null. The pointers
// are shared by the whole program, so a later load overwrites them with what the context current
// at that time provides.
HV_GL_FUNCTIONS(HV_GL_DECLARE)
#undef HV_GL_DECLARE

/// @brief Fills the table from the current context; false with the first missing name.
bool LoadFunctions(std::string& missing);

}  // namespace engine::gl
