/*
 * Holds the GLSL text of the renderer's passes and turns it into linked GL programs. A program's
 * source is stacked in a fixed order: version header, the caller's defines, the build's own
 * PATTERN and FLASH defines, then the shared body, whose defaults fill in what is still undefined.
 * LitShader picks a lit build and LitDefines the text that narrows it further; BuildProgram
 * compiles both stages with the same defines and links them. Picking and joining text touches no
 * GL, while BuildProgram needs a current context. A stage that does not compile or link ends in a
 * DesktopError with the driver's log.
 */
#include "Shaders.h"

#include <vector>

#include "engine/desktop/DesktopBackend.h"

namespace engine::desktop {

// The lit program comes in twelve builds: plain or with one of the five patterns (PATTERN, the
// value of engine::Pattern), each with or without a flash's light (FLASH). A software renderer
// runs every side of a branch, so what a mesh or a frame does not use must not be in its program
// at all (it would cost every pixel of the frame): each build is compiled further for the shadow
// taps a mesh takes (SHADOWS) and for whether it samples a texture (TEXTURED), see LitDefines.
// Without them a build has every feature, so checking the sources alone checks all the code.
// What a build leaves undefined it has (see above). The two stages must agree on it, or the
// shadow and texture coordinates passed between them would not match: one set of defaults.
#define STRAYBULLET_LIT_DEFAULTS \
  "#ifndef SHADOWS\n#define SHADOWS 2\n#endif\n#ifndef TEXTURED\n#define TEXTURED 1\n#endif\n"
// The newline in front keeps the first #ifndef at the start of a line, whatever text is put ahead
// of it. Object-space patterns use the position times uScale, so a corner at 0.5 on an object
// scaled by 4 lands at 2 metres and cells keep their size when an object is stretched. The pattern
// normal stays in the same space as the pattern position, because the fragment stage picks the
// face's plane from it. vNormal leaves here at any length and is normalised per pixel.
constexpr char kLitVertex[] = "\n" STRAYBULLET_LIT_DEFAULTS R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
#ifdef PATTERN
uniform vec3 uScale;        // the object's scale: object-space patterns are laid out in metres
uniform int uPatternSpace;  // 0 the object's, 1 the world's
out vec3 vPatternPos;
out vec3 vPatternNormal;
#endif
#ifdef FLASH
out vec3 vWorld;
#endif
uniform vec3 uEye;
uniform vec3 uViewForward;
out vec3 vNormal;
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWS != 0
// Where in the shadow map, 0..1 on every axis: the light's projection is orthographic, so this
// is affine in the vertex and interpolates exactly.
out vec3 vShadowPos;
#endif
out float vDepth;  // along the view: fog by depth, exact however large the triangle
// Every build puts a vertex at the same depth: the ground is drawn in parts by two of them.
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#if TEXTURED
  vUv = aUv;
#endif
#if SHADOWS != 0
  vShadowPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
  vDepth = dot(world.xyz - uEye, uViewForward);
#ifdef FLASH
  vWorld = world.xyz;
#endif
#ifdef PATTERN
  vPatternPos = uPatternSpace == 1 ? world.xyz : aPosition * uScale;
  vPatternNormal = uPatternSpace == 1 ? vNormal : aNormal;
#endif
  gl_Position = uViewProj * world;
}
)";
// Order matters: texture, pattern and light work on linear colour, then fog, then the curve to
// sRGB. The clamp before the curve must stay, as a square root of a negative is undefined and the
// fit holds for 0..1. Emissive surfaces skip the light but still take fog. Lit runs only for faces
// turned to the light, so the others pay for no tap; its bias goes from 0.0015 facing the light to
// 0.0055 at grazing. Its four taps need linear filtering on the map: at f = 0.5 both weights are
// 1.5, taken at i + 0.167 and i + 1.833 texels.
constexpr char kLitFragment[] = "\n" STRAYBULLET_LIT_DEFAULTS R"(
in vec3 vNormal;
in float vDepth;
uniform vec4 uColor;          // linear
#if TEXTURED
in vec2 vUv;
uniform sampler2D uAlbedo;
#endif
uniform int uEmissive;
uniform vec3 uLightDir;       // the direction the light travels, normalised
uniform vec3 uLightColor;     // linear colour times intensity
uniform vec3 uSkyAmbient;     // linear, from straight above
uniform vec3 uGroundAmbient;  // linear, from straight below
#ifdef FLASH
in vec3 vWorld;
uniform vec3 uFlashPos;
uniform vec3 uFlashColor;     // linear, at the centre
uniform float uFlashRange;
#endif
uniform vec3 uFogColor;       // linear
uniform vec2 uFog;            // start, 1 / (end - start); 0 in y: no fog
#if SHADOWS != 0
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

float Lit(float slope) {
  vec3 p = vShadowPos;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // Grazing surfaces need more bias against acne than surfaces facing the light.
  float bias = 0.0015 + 0.004 * (1.0 - slope);
  float depth = p.z - bias;
#if SHADOWS == 1
  return texture(uShadowMap, vec3(p.xy, depth));
#else
  // The 3 x 3 filtered taps one texel apart weigh the 4 x 4 texels around the point by
  // (1 - f, 1, 1, f) along each axis; two filtered taps per axis give exactly those weights, so
  // four taps do the work of nine.
  vec2 t = uShadowTexel;
  vec2 s = p.xy / t - 0.5;
  vec2 i = floor(s), f = s - i;
  vec2 wa = 2.0 - f, wb = 1.0 + f;
  vec2 a = (i - 0.5 + 1.0 / wa) * t, b = (i + 1.5 + f / wb) * t;
  return (wa.x * wa.y * texture(uShadowMap, vec3(a, depth)) + wb.x * wa.y * texture(uShadowMap, vec3(b.x, a.y, depth)) +
          wa.x * wb.y * texture(uShadowMap, vec3(a.x, b.y, depth)) + wb.x * wb.y * texture(uShadowMap, vec3(b, depth))) /
         9.0;
#endif
}
#endif
out vec4 oColor;

#ifdef PATTERN
in vec3 vPatternPos;
in vec3 vPatternNormal;
uniform float uPatternScale;  // metres per cell
uniform vec3 uPatternColor;   // linear

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453); }

// 1 on lines of half-width w (in cells) along the whole numbers of x, 0 between them; the edge
// is smoothed over one pixel, so far lines fade to grey instead of shimmering.
float Lines(float x, float w) {
  float d = abs(fract(x + 0.5) - 0.5);
  float aa = fwidth(x);
  return 1.0 - smoothstep(w - aa, w + aa, d);
}

// How much of the pixel's footprint [x - w/2, x + w/2] lies on even cells ([0,1), [2,3) ...): the
// running count of even cells, differenced. Squares and bands stay clean at any distance.
float EvenRun(float x) { return floor(x * 0.5) + min(fract(x * 0.5) * 2.0, 1.0); }
float Even(float x) {
  float w = max(fwidth(x), 1e-4);
  return (EvenRun(x + 0.5 * w) - EvenRun(x - 0.5 * w)) / w;
}

// x: how much of the second colour, y: a brightness factor for the base colour.
vec2 PatternAt(vec2 uv) {
#if PATTERN == 1  // checker
  float a = Even(uv.x), b = Even(uv.y);
  return vec2(a + b - 2.0 * a * b, 1.0);
#elif PATTERN == 2  // tiles
  float grout = max(Lines(uv.x, 0.035), Lines(uv.y, 0.035));
  return vec2(grout, 0.94 + 0.12 * Hash(floor(uv)));
#elif PATTERN == 3  // bricks
  vec2 b = vec2(uv.x, uv.y * 2.0);  // rows half a brick high
  float row = floor(b.y);
  b.x += 0.5 * mod(row, 2.0);
  float mortar = max(Lines(b.x, 0.025), Lines(b.y, 0.05));
  return vec2(mortar, 0.88 + 0.24 * Hash(vec2(floor(b.x), row)));
#elif PATTERN == 4  // planks
  float row = floor(uv.y);
  float along = uv.x / 6.0 + Hash(vec2(row, 7.0));  // boards six widths long, staggered
  float seams = max(Lines(uv.y, 0.02), Lines(along, 0.004));
  float grain = sin((uv.y * 7.0 + sin(uv.x * 1.3 + row * 3.1) * 0.9) * 6.2831853);
  grain *= 0.07 * clamp(1.0 - fwidth(uv.y) * 10.0, 0.0, 1.0);  // faded out before it would alias
  return vec2(seams, 0.86 + 0.22 * Hash(vec2(floor(along), row)) + grain);
#else  // stripes
  return vec2(1.0 - Even(uv.y * 2.0), 1.0);
#endif
}
#endif

void main() {
  vec4 base = uColor;
#if TEXTURED
  // Texels are sRGB; squaring is near enough the curve and cheap.
  vec4 t = texture(uAlbedo, vUv);
  base *= vec4(t.rgb * t.rgb, t.a);
#endif
#ifdef PATTERN
  // The face's own plane: across and up on walls, along the ground on floors and tops.
  vec3 a = abs(vPatternNormal);
  vec3 q = vPatternPos / uPatternScale;
  vec2 uv = a.y > max(a.x, a.z) ? q.xz : a.x > a.z ? q.zy : q.xy;
  vec2 p = PatternAt(uv);
  base.rgb = mix(base.rgb * p.y, uPatternColor, clamp(p.x, 0.0, 1.0));
#endif
  vec3 color = base.rgb;
  if (uEmissive == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = max(dot(n, -uLightDir), 0.0);
#if SHADOWS != 0
    facing *= facing > 0.0 ? Lit(facing) : 1.0;
#endif
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * facing;
#ifdef FLASH
    // Inverse-square from a metre-wide source (half as bright a metre away), faded out to
    // nothing at the range; faces turned to it take more, as from the sun.
    vec3 d = uFlashPos - vWorld;
    float dd = max(dot(d, d), 1e-6);
    float window = max(1.0 - dd / (uFlashRange * uFlashRange), 0.0);
    light += uFlashColor * (window * window / (1.0 + dd) * max(dot(n, d), 0.0) * inversesqrt(dd));
#endif
    color *= light;
  }
  float fog = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
  color = clamp(mix(color, uFogColor, fog), 0.0, 1.0);
  // The 1 / 2.2 power, fitted from square and fourth roots (within 1/255 of it): a software
  // renderer pays for pow on every pixel, roots are single instructions.
  vec3 r2 = sqrt(color), r4 = sqrt(r2);
  oColor = vec4(0.9549956 * r2 + 0.0955262 * r4 - 0.0511406 * color, base.a);
}
)";

// One build of the lit program: its defines ahead of the shared source.
struct LitBuild {
  // The joined text is owned here, and the builds are globals, so it lasts as long as the program
  // runs.
  std::string vertex, fragment;
  // Pattern 0 and no flash leave the macros undefined instead of defining them as 0, since the
  // sources test them with #ifdef and a 0 would switch the code on. LitBuild(1, true) gives
  // "#define PATTERN 1" and "#define FLASH 1", each on its own line.
  LitBuild(int pattern, bool flash) {
    std::string defines =
        (pattern ? "#define PATTERN " + std::to_string(pattern) + "\n" : "") + (flash ? "#define FLASH 1\n" : "");
    // Both stages get the same defines: vWorld, vPatternPos and vPatternNormal exist in a stage
    // only under them, and a fragment input with no matching vertex output fails to link.
    vertex = defines + kLitVertex;
    fragment = defines + kLitFragment;
  }
};
// The numbers are the ones the fragment source compares PATTERN with (5 falls to its #else, the
// stripes) and also the row in kLitBuilds, so the three must change together. Globals of one file
// are initialised from top to bottom: these strings have to stand above the ShaderSource constants
// that use them.
const LitBuild kFlashBuild(0, true), kCheckerBuild(1, false), kCheckerFlashBuild(1, true), kTilesBuild(2, false),
    kTilesFlashBuild(2, true), kBricksBuild(3, false), kBricksFlashBuild(3, true), kPlanksBuild(4, false),
    kPlanksFlashBuild(4, true), kStripesBuild(5, false), kStripesFlashBuild(5, true);

// The plain build needs no defines, so it takes the shared arrays directly. The first member is
// the name that compile and link errors show.
const ShaderSource kLitShader{"lit", kLitVertex, kLitFragment};
const ShaderSource kLitFlashShader{"lit-flash", kFlashBuild.vertex, kFlashBuild.fragment};
const ShaderSource kLitCheckerShader{"lit-checker", kCheckerBuild.vertex, kCheckerBuild.fragment};
const ShaderSource kLitCheckerFlashShader{"lit-checker-flash", kCheckerFlashBuild.vertex, kCheckerFlashBuild.fragment};
const ShaderSource kLitTilesShader{"lit-tiles", kTilesBuild.vertex, kTilesBuild.fragment};
const ShaderSource kLitTilesFlashShader{"lit-tiles-flash", kTilesFlashBuild.vertex, kTilesFlashBuild.fragment};
const ShaderSource kLitBricksShader{"lit-bricks", kBricksBuild.vertex, kBricksBuild.fragment};
const ShaderSource kLitBricksFlashShader{"lit-bricks-flash", kBricksFlashBuild.vertex, kBricksFlashBuild.fragment};
const ShaderSource kLitPlanksShader{"lit-planks", kPlanksBuild.vertex, kPlanksBuild.fragment};
const ShaderSource kLitPlanksFlashShader{"lit-planks-flash", kPlanksFlashBuild.vertex, kPlanksFlashBuild.fragment};
const ShaderSource kLitStripesShader{"lit-stripes", kStripesBuild.vertex, kStripesBuild.fragment};
const ShaderSource kLitStripesFlashShader{"lit-stripes-flash", kStripesFlashBuild.vertex, kStripesFlashBuild.fragment};

// By pattern (engine::Pattern's order), plain and lit by a flash.
constexpr const ShaderSource* kLitBuilds[][2] = {{&kLitShader, &kLitFlashShader},
                                                 {&kLitCheckerShader, &kLitCheckerFlashShader},
                                                 {&kLitTilesShader, &kLitTilesFlashShader},
                                                 {&kLitBricksShader, &kLitBricksFlashShader},
                                                 {&kLitPlanksShader, &kLitPlanksFlashShader},
                                                 {&kLitStripesShader, &kLitStripesFlashShader}};

// The pattern's value is used as a row with no range check, so a new Pattern needs its row in
// kLitBuilds first. Value 2 with a flash gives kLitTilesFlashShader.
const ShaderSource& LitShader(Pattern pattern, bool flash) {
  return *kLitBuilds[static_cast<std::size_t>(pattern)][flash ? 1 : 0];
}

// The text returned is a string literal and stays valid for good. Each define ends in a newline,
// which BuildProgram relies on, as the source that follows may itself begin with a #define.
std::string_view LitDefines(ShadowQuality shadows, bool textured) {
  // Rows by the value of SHADOWS, columns by TEXTURED.
  static constexpr std::string_view kDefines[3][2] = {
      {"#define SHADOWS 0\n#define TEXTURED 0\n", "#define SHADOWS 0\n#define TEXTURED 1\n"},
      {"#define SHADOWS 1\n#define TEXTURED 0\n", "#define SHADOWS 1\n#define TEXTURED 1\n"},
      {"#define SHADOWS 2\n#define TEXTURED 0\n", "#define SHADOWS 2\n#define TEXTURED 1\n"}};
  // These are values of SHADOWS, not counts: 1 takes one tap, 2 takes the four that stand in for
  // nine. A quality other than Disable and HardOnly gets the filtered kind.
  int taps = shadows == ShadowQuality::Disable ? 0 : shadows == ShadowQuality::HardOnly ? 1 : 2;
  return kDefines[taps][textured ? 1 : 0];
}

// Positions go through the same uModel and uLightViewProj as in the lit vertex stage, so the depth
// stored here can be compared with vShadowPos.z there; change one and shadows shift. The colour is
// a constant that carries nothing.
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

// Vertices arrive in world space, so there is no model matrix. Colours go out as they come in,
// without the lit shader's curve, which is why uFogColor is sRGB here but linear there. The colour
// is not multiplied by alpha, so the blend function has to do it. A glow falls from full at its
// centre to about 0.37 at half its radius and to nothing at the rim; a solid shape stays full up
// to 0.65 of its radius, then fades out.
const ShaderSource kEffectShader{"effect", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aShape;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform vec2 uFog;  // start, 1 / (end - start), by depth along the view as for meshes
out vec4 vColor;
out vec3 vShape;
out float vFog;
void main() {
  vColor = aColor;
  vShape = aShape;
  vFog = clamp((dot(aPosition - uEye, uViewForward) - uFog.x) * uFog.y, 0.0, 1.0);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)",
                                 R"(
in vec4 vColor;
in vec3 vShape;  // xy: where in the sprite (-1..1 across), z: 1 for a glow, 0 for a solid shape
in float vFog;
uniform vec3 uFogColor;  // sRGB: these colours are drawn as authored
uniform int uAdditive;
out vec4 oColor;
void main() {
  float r = length(vShape.xy);
  vec3 c = vColor.rgb;
  float a;
  if (vShape.z > 0.5) {
    a = exp(-r * r * 4.0) * (1.0 - smoothstep(0.8, 1.0, r));
    c = mix(c, vec3(1.0), 0.75 * exp(-r * r * 18.0));  // a white-hot core, still tinted
  } else {
    a = 1.0 - smoothstep(0.65, 1.0, r);
  }
  a *= vColor.a;
  // Fog hides a glow by dimming it, a solid shape by turning it into the horizon.
  if (uAdditive != 0) a *= 1.0 - vFog;
  else c = mix(c, uFogColor, vFog);
  oColor = vec4(c, a);
}
)"};

// Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), so the draw needs three vertices and
// no attributes. Depth lands exactly on the far plane: against a buffer cleared to 1 the depth
// test must accept equal values, or no sky appears. vDir is interpolated unnormalised and
// normalised per pixel. The square root makes the colour change fastest near the horizon: at up =
// 0.105, a quarter of 0.42, the mix is already half way.
const ShaderSource kSkyShader{"sky", R"(
uniform vec3 uForward;  // the view's axes, right and up scaled to the edges of the screen
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
  // One triangle that covers the screen, from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDir = uForward + uRight * p.x + uUp * p.y;
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
                              R"(
in vec3 vDir;
uniform vec4 uTop;
uniform vec4 uHorizon;
out vec4 oColor;
void main() {
  // The horizon colour at the true horizon (where fog ends) and below it, the top colour from
  // about 25 degrees up.
  float up = normalize(vDir).y;
  oColor = mix(uHorizon, uTop, sqrt(clamp(up / 0.42, 0.0, 1.0)));
}
)"};

// The same three-vertex triangle as the sky, but at mid depth, so with the depth test on, nearer
// geometry could hide parts of it. Within 0.3 of the centre the tint keeps its colour at 0.3 of
// its strength; towards the corners it rises to full strength while the colour darkens to 0.3 of
// itself.
const ShaderSource kCueShader{"cue", R"(
out vec2 vPos;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vPos = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)",
                              R"(
in vec2 vPos;
uniform vec4 uTint;  // sRGB colour; alpha: strength now
uniform float uAspect;
out vec4 oColor;
void main() {
  // Distance from the centre with the screen's corners at 1, whatever its shape.
  float r = length(vPos * vec2(uAspect, 1.0)) / length(vec2(uAspect, 1.0));
  float edge = smoothstep(0.3, 1.0, r);
  oColor = vec4(uTint.rgb * (1.0 - 0.7 * edge), uTint.a * (0.3 + 0.7 * edge));
}
)"};

// Kept by hand: a new ShaderSource has to be added here too, or whoever walks this list will miss
// it.
std::span<const ShaderSource* const> AllShaders() {
  // Static, so the span returned still points at a live array.
  static const ShaderSource* const all[] = {
      &kLitShader,       &kLitFlashShader,       &kLitCheckerShader, &kLitCheckerFlashShader,
      &kLitTilesShader,  &kLitTilesFlashShader,  &kLitBricksShader,  &kLitBricksFlashShader,
      &kLitPlanksShader, &kLitPlanksFlashShader, &kLitStripesShader, &kLitStripesFlashShader,
      &kDepthShader,     &kEffectShader,         &kSkyShader,        &kCueShader};
  return all;
}

// GLSL wants #version ahead of everything but comments and white space, so defines have to come in
// as part of the body and not in front of this header. GLSL ES has no default precision for floats
// in fragment shaders, nor for sampler2DShadow in either stage; without these lines the sources
// would not compile there.
std::string WithHeader(GlslDialect dialect, std::string_view body) {
  std::string out = dialect == GlslDialect::Core330 ? "#version 330 core\n"
                                                    : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                      "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
  out += body;
  return out;
}

namespace {

// Shaders and programs have separate query functions in GL, and `program` says which kind of name
// `object` is.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing zero and is 0 when there is no log. At least one zeroed char is
  // kept, so data() is then still a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// The caller owns the shader returned. On failure the shader is deleted before the throw, so
// nothing is left to clean up for this stage.
GLuint Compile(GLenum stage, const std::string& text, std::string_view name, GlslDialect dialect) {
  GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  // With no lengths given, GL reads up to the closing zero. It copies the text, so `text` may be a
  // temporary, as it is in BuildProgram.
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object and has to be read before that is deleted.
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw DesktopError("shader '" + std::string(name) + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                       ", " + (dialect == GlslDialect::Core330 ? "GLSL 3.30" : "GLSL ES 3.00") +
                       ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

// The caller owns the program returned. `defines` goes after the version header and ahead of the
// source's own text, so a SHADOWS or TEXTURED given here wins over the defaults, which are set
// only where nothing is defined. It must be empty or end in a newline.
GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect, std::string_view defines) {
  GLuint vs = Compile(GL_VERTEX_SHADER, WithHeader(dialect, std::string(defines) + std::string(source.vertex)),
                      source.name, dialect);
  GLuint fs = 0;
  // Compile throws when the fragment stage fails; without this catch the vertex shader already
  // made would leak.
  try {
    fs = Compile(GL_FRAGMENT_SHADER, WithHeader(dialect, std::string(defines) + std::string(source.fragment)),
                 source.name, dialect);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and goes when its program does, so from here on
  // the program is the one object to free, also when linking failed.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  // Linking is where the two stages meet: an input declared differently from the output that feeds
  // it shows up here, though each stage compiled alone.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(program, true);
    glDeleteProgram(program);
    throw DesktopError("shader '" + std::string(source.name) + "' does not link: " + log);
  }
  return program;
}

}  // namespace engine::desktop
