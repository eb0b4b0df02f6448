// Every shader validated offline as GLSL 3.30 core and as GLSL ES 3.00 with glslangValidator
// (Debian's glslang-tools), linked stage to stage: ours and Dear ImGui's. The desktop tests draw
// only through the core dialect; this keeps the phone's and the browser's from breaking unseen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Shaders.h"

namespace {
using engine::desktop::GlslDialect;
using engine::desktop::ShaderSource;
namespace fs = std::filesystem;

struct Validation {
  bool ok = false;
  std::string output;
};

class ShadersOffline : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
      FAIL() << "glslangValidator is missing: scripts/setup installs it (glslang-tools)";
    dir_ = fs::temp_directory_path() / ("straybullet-shaders-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes both stages with the dialect's header and links them; the stage comes from the file's
  // extension, the dialect from the version line.
  Validation Validate(const std::string& name, std::string_view vertex, std::string_view fragment,
                      GlslDialect dialect) {
    const std::string stem = (dir_ / (name + (dialect == GlslDialect::Es300 ? ".es300" : ".core330"))).string();
    std::ofstream(stem + ".vert") << engine::desktop::WithHeader(dialect, vertex);
    std::ofstream(stem + ".frag") << engine::desktop::WithHeader(dialect, fragment);
    return Run("glslangValidator -l '" + stem + ".vert' '" + stem + ".frag' 2>&1");
  }

  static Validation Run(const std::string& command) {
    Validation v;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return v;
    std::array<char, 512> chunk;
    while (std::fgets(chunk.data(), chunk.size(), pipe)) v.output += chunk.data();
    v.ok = ::pclose(pipe) == 0;
    return v;
  }

  fs::path dir_;
};

constexpr GlslDialect kDialects[] = {GlslDialect::Core330, GlslDialect::Es300};
const char* DialectName(GlslDialect d) { return d == GlslDialect::Es300 ? "GLSL ES 3.00" : "GLSL 3.30 core"; }

TEST_F(ShadersOffline, EveryProgramValidatesInBothDialects) {
  std::set<std::string_view> names;
  for (const ShaderSource* shader : engine::desktop::AllShaders()) {
    EXPECT_TRUE(names.insert(shader->name).second) << "two shaders named " << shader->name;
    for (GlslDialect dialect : kDialects) {
      const Validation v = Validate(std::string(shader->name), shader->vertex, shader->fragment, dialect);
      EXPECT_TRUE(v.ok) << "shader '" << shader->name << "' as " << DialectName(dialect) << ":\n" << v.output;
    }
  }
}

// The renderer builds each lit program once more per kind of mesh (LitDefines): the code those
// defines leave in or out must compile on its own in both dialects too.
TEST_F(ShadersOffline, EveryLitBuildValidatesForEveryKindOfMesh) {
  using engine::Pattern;
  using engine::ShadowQuality;
  for (Pattern pattern :
       {Pattern::None, Pattern::Checker, Pattern::Tiles, Pattern::Bricks, Pattern::Planks, Pattern::Stripes})
    for (bool flash : {false, true})
      for (ShadowQuality shadows : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
        for (bool textured : {false, true}) {
          const ShaderSource& lit = engine::desktop::LitShader(pattern, flash);
          const std::string defines(engine::desktop::LitDefines(shadows, textured));
          const std::string name = std::string(lit.name) + "-shadows" + std::to_string(static_cast<int>(shadows)) +
                                   (textured ? "-textured" : "");
          for (GlslDialect dialect : kDialects) {
            const Validation v =
                Validate(name, defines + std::string(lit.vertex), defines + std::string(lit.fragment), dialect);
            EXPECT_TRUE(v.ok) << "shader '" << name << "' as " << DialectName(dialect) << ":\n" << v.output;
          }
        }
}

// The list the check walks holds every shader that Shaders.cpp defines.
TEST_F(ShadersOffline, TheListHoldsEveryDefinedShader) {
  std::ifstream file(STRAYBULLET_SHADERS_SOURCE);
  ASSERT_TRUE(file) << STRAYBULLET_SHADERS_SOURCE;
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  const std::regex definition(R"(\bconst ShaderSource k\w+\s*\{)");
  const auto defined = std::distance(std::sregex_iterator(source.begin(), source.end(), definition), {});
  EXPECT_EQ(static_cast<std::size_t>(defined), engine::desktop::AllShaders().size())
      << "a shader defined in Shaders.cpp is missing from AllShaders()";
}

// Dear ImGui's OpenGL3 backend compiles its own shaders under the version line the window gives
// it ("#version 330 core" or "#version 300 es"); it picks its "130" sources for the first and its
// "300_es" sources for the second. Taken from the backend's source as built into the program.
TEST_F(ShadersOffline, TheGuiLibrarysShadersValidateUnderOurVersionLines) {
  std::ifstream file(STRAYBULLET_IMGUI_OPENGL3_SOURCE);
  ASSERT_TRUE(file) << STRAYBULLET_IMGUI_OPENGL3_SOURCE;
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  // `const GLchar* <name> = "..." "..." ...;` with the usual escapes.
  const auto literal = [&](const std::string& name) {
    const std::size_t at = source.find("const GLchar* " + name + " =");
    std::string out;
    if (at == std::string::npos) return out;
    const std::regex piece(R"re(\s*"((?:[^"\\]|\\.)*)")re");
    std::smatch m;
    auto it = source.cbegin() + static_cast<std::ptrdiff_t>(source.find('=', at) + 1);
    while (std::regex_search(it, source.cend(), m, piece, std::regex_constants::match_continuous)) {
      const std::string raw = m[1];
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
          ++i;
          out += raw[i] == 'n' ? '\n' : raw[i];
        } else {
          out += raw[i];
        }
      }
      it = m[0].second;
    }
    return out;
  };
  const struct {
    const char* version;
    const char* variant;
  } uses[] = {{"#version 330 core", "130"}, {"#version 300 es", "300_es"}};
  for (const auto& use : uses) {
    const std::string vertex = literal(std::string("vertex_shader_glsl_") + use.variant);
    const std::string fragment = literal(std::string("fragment_shader_glsl_") + use.variant);
    ASSERT_FALSE(vertex.empty() || fragment.empty()) << "no " << use.variant << " shaders in the backend's source";
    const std::string stem = (dir_ / (std::string("imgui-") + use.variant)).string();
    std::ofstream(stem + ".vert") << use.version << "\n" << vertex;
    std::ofstream(stem + ".frag") << use.version << "\n" << fragment;
    const Validation v = Run("glslangValidator -l '" + stem + ".vert' '" + stem + ".frag' 2>&1");
    EXPECT_TRUE(v.ok) << "Dear ImGui's " << use.variant << " shaders under " << use.version << ":\n" << v.output;
  }
}

// The check is not a formality: each dialect refuses what only it forbids, and a mismatch
// between the stages fails the link.
TEST_F(ShadersOffline, EachDialectRefusesWhatItForbids) {
  constexpr std::string_view kVertex = "out vec2 vUv;\nvoid main() { vUv = vec2(0.0); gl_Position = vec4(0.0); }\n";
  const struct {
    const char* what;
    std::string_view vertex;
    std::string_view fragment;
    bool core330;
    bool es300;
  } cases[] = {
      {"a valid pair", kVertex, "in vec2 vUv;\nout vec4 o;\nvoid main() { o = vec4(vUv, 0.0, 1.0); }\n", true, true},
      {"an int where a float goes (no implicit conversion in ES)", kVertex,
       "in vec2 vUv;\nout vec4 o;\nvoid main() { float f = 1; o = vec4(vUv, f, 1.0); }\n", true, false},
      {"a double (none in either)", kVertex,
       "in vec2 vUv;\nout vec4 o;\nvoid main() { double d = 1.0; o = vec4(d); }\n", false, false},
      {"stages that disagree on a varying's type", kVertex,
       "in vec3 vUv;\nout vec4 o;\nvoid main() { o = vec4(vUv, 1.0); }\n", false, false},
  };
  for (const auto& c : cases)
    for (GlslDialect dialect : kDialects) {
      const bool expected = dialect == GlslDialect::Es300 ? c.es300 : c.core330;
      const Validation v = Validate("probe", c.vertex, c.fragment, dialect);
      EXPECT_EQ(v.ok, expected) << c.what << " as " << DialectName(dialect) << ":\n" << v.output;
    }
}

}  // namespace
