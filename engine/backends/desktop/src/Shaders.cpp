#include "Shaders.h"

#include <vector>

#include "engine/desktop/DesktopBackend.h"

namespace engine::desktop {

const ShaderSource kLitShader{"lit", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)",
                              R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uAlbedo;
uniform int uUseTexture;
uniform vec3 uLightDir;     // the direction the light travels, normalised
uniform vec3 uLightColor;   // colour times intensity
uniform float uAmbient;
uniform int uShadowMode;    // 0 none, 1 one tap, 2 filtered 3 x 3 taps
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 oColor;

float Lit(float slope) {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // Grazing surfaces need more bias against acne than surfaces facing the light.
  float bias = 0.0015 + 0.004 * (1.0 - slope);
  float depth = p.z - bias;
  if (uShadowMode == 1) return texture(uShadowMap, vec3(p.xy, depth));
  // The four corner taps first: where they agree the pixel is wholly lit or wholly in shadow
  // and the other five add nothing. Only penumbrae pay for the full 3 x 3.
  vec2 t = uShadowTexel;
  float corners = texture(uShadowMap, vec3(p.xy + vec2(-t.x, -t.y), depth)) +
                  texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), depth)) +
                  texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), depth)) +
                  texture(uShadowMap, vec3(p.xy + vec2(t.x, t.y), depth));
  if (corners < 0.001 || corners > 3.999) return corners * 0.25;
  float edges = texture(uShadowMap, vec3(p.xy, depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(-t.x, 0.0), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(t.x, 0.0), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(0.0, -t.y), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(0.0, t.y), depth));
  return (corners + edges) / 9.0;
}

void main() {
  vec4 base = uColor;
  if (uUseTexture != 0) base *= texture(uAlbedo, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float facing = max(dot(n, -uLightDir), 0.0);
  float lit = (uShadowMode != 0 && facing > 0.0) ? Lit(facing) : 1.0;
  vec3 light = vec3(uAmbient) + uLightColor * facing * lit;
  oColor = vec4(base.rgb * light, base.a);
}
)"};

const ShaderSource kDepthShader{"depth", R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)",
                                R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)"};

const ShaderSource kColorShader{"color", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)",
                                R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)"};

const ShaderSource kSkyShader{"sky", R"(
out float vHeight;
void main() {
  // One triangle that covers the screen, from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
                              R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uHorizon;
out vec4 oColor;
void main() { oColor = mix(uHorizon, uTop, sqrt(clamp(vHeight, 0.0, 1.0))); }
)"};

std::string WithHeader(GlslDialect dialect, std::string_view body) {
  std::string out = dialect == GlslDialect::Core330 ? "#version 330 core\n"
                                                    : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                      "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
  out += body;
  return out;
}

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const std::string& text, std::string_view name, GlslDialect dialect) {
  GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw DesktopError("shader '" + std::string(name) + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                       ", " + (dialect == GlslDialect::Core330 ? "GLSL 3.30" : "GLSL ES 3.00") +
                       ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect) {
  GLuint vs = Compile(GL_VERTEX_SHADER, WithHeader(dialect, source.vertex), source.name, dialect);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, WithHeader(dialect, source.fragment), source.name, dialect);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(program, true);
    glDeleteProgram(program);
    throw DesktopError("shader '" + std::string(source.name) + "' does not link: " + log);
  }
  return program;
}

}  // namespace engine::desktop
