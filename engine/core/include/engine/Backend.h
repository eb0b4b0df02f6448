// The small surface a backend implements (headless: virtual clock, scripted input, recorded GUI;
// desktop: SDL2 window, OpenGL, Dear ImGui, SDL2_mixer).
#pragma once

namespace engine {

class Engine;

// What the engine runs on: a window or none. One backend drives one engine at a time, on the main thread.
class Backend {
 public:
  virtual ~Backend() = default;
  // Before the first frame: screen size, platform facts, audio backend.
  virtual void Attach(Engine& engine) = 0;
  // Start of a frame: call Input::BeginFrame (it clears last frame's went-down / went-up flags),
  // read window and input events into the engine's Input, then Input::ApplySynthetic (input made
  // by code comes after the device's), raise focus and suspend changes, and return the seconds
  // since the previous frame: the real ones, or the fixed frame time (UseFixedFrameTime).
  virtual double BeginFrame(Engine& engine) = 0;
  // After the late pass: draw the world.
  virtual void Render(Engine& engine) = 0;
  // After the GUI pass: paint the GUI draw list, present, pace to the target frame rate.
  virtual void EndFrame(Engine& engine) = 0;
  // True once the user closed the window or the run's frame or time budget is spent.
  virtual bool ShouldQuit(const Engine& engine) const = 0;
  // Whether the engine's "now" (WallClock) is the system clock: true for a backend on a real
  // device; false keeps the virtual clock that advances by the frame times (headless).
  virtual bool WallClockIsSystemClock() const { return false; }
  // A virtual clock at a fixed frame time, for runs whose input counts frames (the built-in
  // player's plans): from the next frame on, BeginFrame returns `seconds` however long the frame
  // really took (frames may still be paced to the display). False when the backend cannot.
  virtual bool UseFixedFrameTime(double /*seconds*/) { return false; }
  // The frame time BeginFrame returns when it is fixed; 0 when frames take the time they took.
  virtual double FixedFrameTime() const { return 0; }
  // A scene has just been loaded: the next frame is its first. Loading is no part of any
  // frame, so a backend on the real clock starts that frame's time from here.
  virtual void SceneLoaded(Engine& /*engine*/) {}
  // After the last frame, or when the engine takes another backend.
  virtual void Detach(Engine& /*engine*/) {}
};

}  // namespace engine
