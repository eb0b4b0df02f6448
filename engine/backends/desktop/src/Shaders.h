// GLSL sources of the renderer, written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; only the header line differs. Compile errors come back with the shader's name.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine::desktop {

enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

// The renderer's programs.
extern const ShaderSource kLitShader;    // primitives: one directional light, optional shadows
extern const ShaderSource kDepthShader;  // shadow map pass
extern const ShaderSource kColorShader;  // lines and particles, vertex colours
extern const ShaderSource kSkyShader;    // full-screen vertical gradient

// The version line and precision qualifiers for the dialect, then the source.
std::string WithHeader(GlslDialect dialect, std::string_view body);

// Compiles and links; throws DesktopError naming the shader and quoting the driver's log.
GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect);

}  // namespace engine::desktop
