// The floor a level's frame is measured against (LevelInPlay, in the same run): a window of the
// same size and GL context as the game's, and per frame only one clear, one full-screen triangle
// and the swap, finished. Wall time and the CPU time of all threads per frame, as LevelInPlay
// counts them; their ratio is what the renderer adds on top of filling the screen once.
//
//   bench/desktop_bench --benchmark_filter='FloorFrame|LevelInPlay/level:1'
#include <benchmark/benchmark.h>
#include <time.h>

#include "Gl.h"
#include "Shaders.h"
#include "Window.h"
#include "engine/desktop/DesktopBackend.h"

namespace {

using namespace engine;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The triangle's corners from the vertex's index: no buffers.
constexpr desktop::ShaderSource kFill{"floor fill",
                                      R"(out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.5, 1.0);
})",
                                      R"(in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(vUv, 0.5, 1.0); })"};

void FloorFrame(benchmark::State& state) {
  WindowDef def;  // LevelInPlay's window
  def.width = 1280;
  def.height = 720;
  def.vsync = false;
  def.resizable = false;
  desktop::Window window(def);
  window.SetVsync(false);
  const GLuint program = desktop::BuildProgram(
      kFill, window.Gles() ? desktop::GlslDialect::Es300 : desktop::GlslDialect::Core330);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glUseProgram(program);
  glEnable(GL_DEPTH_TEST);
  const SDL_Point size = window.DrawableSize();
  glViewport(0, 0, size.x, size.y);
  auto frame = [&] {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    window.Swap();
    glFinish();
  };
  for (int i = 0; i < 10; ++i) frame();
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) frame();
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["cpu_ms_per_frame"] = cpu * 1000 / frames;
  state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + (window.Gles() ? " GLES3" : " GL3.3"));
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

BENCHMARK(FloorFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
