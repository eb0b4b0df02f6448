// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that
// is all there is), a forward renderer with switchable shadow maps, the GUI draw list painted with
// Dear ImGui, SDL2_mixer audio and an emulated Android phone (--device phone).
//
// [SECTION] Errors      DesktopError: no display, no usable GL, a shader that does not build
// [SECTION] Definition  WindowDef: size, device, pacing, frame budget, screenshot
// [SECTION] Backend     DesktopBackend: the Backend the game runs on, plus what tests inspect
// [SECTION] Factory     CreateDesktopBackend(Options), and its entry point for the engine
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

// How the desktop window opens.
struct WindowDef {
  // The window title.
  std::string title = "Stray Bullet";
  int width = 1280;  // desktop window, in screen coordinates
  // Desktop window height, in screen coordinates.
  int height = 720;
  // Desktop, or an emulated Android phone in a portrait window.
  DeviceKind device = DeviceKind::Desktop;
  // Phone: the window shows the 1080 x 1920 screen times this factor; 0 fits it to the display.
  float phoneScale = 0;
  // The user may resize the window.
  bool resizable = true;
  // Fullscreen on the current display.
  bool fullscreen = false;
  // Present in step with the display.
  bool vsync = true;
  bool pace = true;         // sleep to the target frame rate (benchmarks and tests turn it off)
  bool preferGles = false;  // ask for OpenGL ES 3.0 before desktop GL 3.3
  // Open an audio device (off: silent, state only).
  bool audio = true;
  std::optional<long> frames;     // quit after this many frames
  std::optional<double> seconds;  // quit after this much real time
  std::string screenshot;         // PNG of the last frame, written when the run ends
  // Put into Application::systemLanguage when attached (the command line's or the locale's);
  // none leaves it as it is.
  std::optional<SystemLanguage> systemLanguage;
};

// The definition the command line asks for (--device, --frames, --seconds, --screenshot,
// --language or the locale's language).
WindowDef WindowDefFromOptions(const Options& options);

// [SECTION] Backend

// An RGBA8 picture of a frame, top row first.
struct FrameImage {
  // Pixels.
  int width = 0;
  // Pixels.
  int height = 0;
  // width * height * 4 bytes, top row first.
  std::vector<std::uint8_t> rgba;
  Color Pixel(int x, int y) const;  // 0..1 per channel; transparent black outside
};

// The desktop backend: the game's window (main thread only, like SDL).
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
  // Writes the --screenshot file, closes the audio device and lets go of the engine (the window
  // stays until the backend is destroyed).
  void SceneLoaded(Engine& engine) override;
  void Detach(Engine& engine) override;
  // A real machine: "now" is the system clock, also across a stalled frame.
  bool WallClockIsSystemClock() const override { return true; }
  // From now on every frame is `seconds` long, whatever the real time (the built-in player's
  // plans count frames); the system clock still gives "now".
  bool UseFixedFrameTime(double seconds) override;
  double FixedFrameTime() const override;
  // Whether frames are drawn and presented. Off, a frame runs the game but leaves the window
  // as it is: the browser build plays several frames of a fixed-time run per browser frame
  // and draws the last.
  void SetDrawing(bool drawing);

  // The next presented frame is copied first; LastCapture() holds it afterwards.
  void CaptureNextFrame();
  // The last frame copied by CaptureNextFrame (empty before).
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
  // The drawable's height in pixels.
  int DrawableHeight() const;
  // The context is OpenGL ES 3.0 rather than desktop OpenGL 3.3.
  bool UsesGles() const;
  // The driver's version string.
  const std::string& GlVersion() const;
  // An audio device is open.
  bool AudioOpen() const;
  const std::string& AudioDriver() const;  // "" when audio is off
  // Frames shown so far.
  long FramesPresented() const;
  // Of them, those followed by a wait for the target frame rate (never the run's last frame:
  // nothing comes after it to wait for).
  long FramesPaced() const;
  // What the renderer drew in the last frame (desktop/src/Renderer.h; tests and benchmarks).
  const desktop::FrameStats& RenderStats() const;
  // Off, the renderer draws the sky and the ground's shadow taps over the whole screen instead
  // of only where they can show (on by default; tests compare the two).
  void SetRegionCulling(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// [SECTION] Factory

// The window the command line asks for. Throws DesktopError (see above). Games do not call it
// themselves: engine::CreateBackend (engine/BackendFactory.h) does when not headless.
std::unique_ptr<Backend> CreateDesktopBackend(const Options& options);

// CreateDesktopBackend's type.
using DesktopBackendFactory = std::unique_ptr<Backend> (*)(const Options& options);
// CreateDesktopBackend under a C name, the one symbol engine::CreateBackend looks for: in the
// desktop backend module it loads (dlsym), or in the program when it links this library.
extern "C" DesktopBackendFactory EngineDesktopBackendFactory();

}  // namespace engine
