// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that
// is all there is), a forward renderer with switchable shadow maps, the GUI draw list painted with
// Dear ImGui, SDL2_mixer audio and an emulated Android phone (--device phone).
//
// [SECTION] Errors      DesktopError: no display, no usable GL, a shader that does not build
// [SECTION] Definition  WindowDef: size, device, pacing, frame budget, screenshot
// [SECTION] Backend     DesktopBackend: the Backend the game runs on, plus what tests inspect
// [SECTION] Factory     CreateDesktopBackend(Options)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Math.h"
#include "engine/Options.h"

namespace engine {

namespace desktop {
struct FrameStats;
}

// [SECTION] Errors

// Start-up failed in a way the player can act on; the message says what is missing and that
// `--headless` runs without a window.
class DesktopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// [SECTION] Definition

struct WindowDef {
  std::string title = "Stray Bullet";
  int width = 1280;  // desktop window, in screen coordinates
  int height = 720;
  DeviceKind device = DeviceKind::Desktop;
  // Phone: the window shows the 1080 x 1920 screen times this factor; 0 fits it to the display.
  float phoneScale = 0;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  bool pace = true;         // sleep to the target frame rate (benchmarks and tests turn it off)
  bool preferGles = false;  // ask for OpenGL ES 3.0 before desktop GL 3.3
  bool audio = true;
  std::optional<long> frames;     // quit after this many frames
  std::optional<double> seconds;  // quit after this much real time
  std::string screenshot;         // PNG of the last frame, written when the run ends
};

// The definition the command line asks for (--device, --frames, --seconds, --screenshot).
WindowDef WindowDefFromOptions(const Options& options);

// [SECTION] Backend

// An RGBA8 picture of a frame, top row first.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  Color Pixel(int x, int y) const;  // 0..1 per channel; transparent black outside
};

class DesktopBackend : public Backend {
 public:
  // Opens the window and GL context. Throws DesktopError when there is no display or no GL.
  explicit DesktopBackend(const WindowDef& def);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  void Attach(Engine& engine) override;
  double BeginFrame(Engine& engine) override;
  void Render(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  bool ShouldQuit(const Engine& engine) const override;
  void Detach(Engine& engine) override;
  // A real machine: "now" is the system clock, also across a stalled frame.
  bool WallClockIsSystemClock() const override { return true; }

  // The next presented frame is copied first; LastCapture() holds it afterwards.
  void CaptureNextFrame();
  const FrameImage& LastCapture() const;
  // Writes the last capture as PNG; false (and a logged error) when it cannot.
  bool SavePng(const std::string& file) const;

  // Texts whose glyphs the font atlas should hold before they are first drawn (language
  // tables), so switching language does not rebuild the atlas mid-game.
  void PreloadTexts(const std::vector<std::string>& texts);

  // Where a point of the engine's screen (what Screen and the GUI use) lies in the window's
  // coordinates, which is what SDL mouse events carry.
  Vec2 WindowPointFromScreen(Vec2 screenPoint) const;
  // The drawable in pixels (the size of captured frames).
  int DrawableWidth() const;
  int DrawableHeight() const;
  bool UsesGles() const;
  const std::string& GlVersion() const;
  bool AudioOpen() const;
  const std::string& AudioDriver() const;  // "" when audio is off
  long FramesPresented() const;
  // What the renderer drew in the last frame (desktop/src/Renderer.h; tests and benchmarks).
  const desktop::FrameStats& RenderStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// [SECTION] Factory

// What the game's main calls when not headless. Throws DesktopError (see above).
std::unique_ptr<Backend> CreateDesktopBackend(const Options& options);

}  // namespace engine
