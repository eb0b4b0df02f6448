// GLSL sources of the renderer, written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; only the header line differs. Compile errors come back with the shader's name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Gl.h"
#include "engine/Application.h"
#include "engine/Rendering.h"

namespace engine::desktop {

enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

// The renderer's programs.
extern const ShaderSource kLitShader;  // primitives: sun, sky and ground ambient, shadows, fog
// The lit program with a pattern and, while a flash goes off, its light (Pattern::None: plain).
const ShaderSource& LitShader(Pattern pattern, bool flash);
// The defines that build a lit program for one kind of mesh: the shadow taps it takes
// (Disable: none, for meshes that receive no shadow too) and whether it samples its texture.
// Each leaves out of the program what the mesh does not use; without them it has everything.
std::string_view LitDefines(ShadowQuality shadows, bool textured);
extern const ShaderSource kDepthShader;   // shadow map pass
extern const ShaderSource kEffectShader;  // lines, particles, flashes, trails: vertex colours and shapes
extern const ShaderSource kSkyShader;     // full-screen gradient by elevation above the horizon
extern const ShaderSource kCueShader;     // full-screen slow-motion tint and vignette

// Every program above. The tests validate each in both dialects offline (glslangValidator), so
// a shader that only a phone or a browser would refuse fails on the desktop too; a new program
// goes into this list as well (a test counts the definitions here against it).
std::span<const ShaderSource* const> AllShaders();

// The version line and precision qualifiers for the dialect, then the source.
std::string WithHeader(GlslDialect dialect, std::string_view body);

// Compiles and links, with `defines` ahead of both stages; throws DesktopError naming the shader
// and quoting the driver's log.
GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect, std::string_view defines = {});

}  // namespace engine::desktop
