// A real desktop backend over the engine: a window (offscreen unless SDL_VIDEODRIVER says
// otherwise), pointer input injected as SDL events, frames read back as pixels.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GlMath.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/desktop/DesktopBackend.h"

namespace desktoptest {

inline engine::WindowDef TestDef(engine::DeviceKind device = engine::DeviceKind::Desktop) {
  engine::WindowDef def;
  def.device = device;
  def.pace = false;
  def.vsync = false;
  def.resizable = false;
  def.phoneScale = 0.5f;  // 540 x 960: quick to render, still portrait
  return def;
}

// Declared backend first: the engine detaches from it while being destroyed.
struct DesktopRun {
  std::unique_ptr<engine::DesktopBackend> backend;
  std::unique_ptr<engine::Engine> engine;

  explicit DesktopRun(const engine::WindowDef& def = TestDef(), const std::string& scene = "DesktopDemo",
                      const std::string& assets = STRAYBULLET_ASSETS_DIR,
                      std::vector<std::function<void(engine::Engine&)>> startupHooks = {}) {
    backend = std::make_unique<engine::DesktopBackend>(def);
    engine::EngineConfig config;
    config.assetsPath = assets;
    config.startupHooks = std::move(startupHooks);
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(backend.get());
    if (!scene.empty()) engine->LoadSceneNow(scene);
  }
  ~DesktopRun() {
    engine.reset();
    backend.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame();
  }
  const engine::FrameImage& Frame() {
    backend->CaptureNextFrame();
    engine->RunFrame();
    return backend->LastCapture();
  }

  void Push(Uint32 type, engine::Vec2 screenPoint) {
    engine::Vec2 w = backend->WindowPointFromScreen(screenPoint);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(w.x);
      e.motion.y = static_cast<Sint32>(w.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(w.x);
      e.button.y = static_cast<Sint32>(w.y);
    }
    SDL_PushEvent(&e);
  }
  // A left click as the OS delivers it: move, press in one frame, release in the next.
  void Click(engine::Vec2 screenPoint) {
    Push(SDL_MOUSEMOTION, screenPoint);
    Push(SDL_MOUSEBUTTONDOWN, screenPoint);
    engine->RunFrame();
    Push(SDL_MOUSEBUTTONUP, screenPoint);
    engine->RunFrame();
  }

  // Where a world point lands in the drawable, seen by the scene's first camera.
  engine::Vec2 Project(engine::Vec3 world) const {
    auto* cam = engine->FindComponents<engine::Camera>().front();
    const auto& t = cam->GetTransform();
    float w = static_cast<float>(backend->DrawableWidth()), h = static_cast<float>(backend->DrawableHeight());
    auto vp = engine::desktop::Perspective(cam->fieldOfView, w / h, cam->nearPlane, cam->farPlane) *
              engine::desktop::ViewFromPose(t.Position(), t.Rotation());
    return engine::desktop::ProjectToPixels(vp, world, w, h);
  }
  // Screen (GUI) pixels to drawable pixels.
  engine::Vec2 ToDrawable(engine::Vec2 p) const {
    return {p.x * static_cast<float>(backend->DrawableWidth()) / static_cast<float>(engine->Screen().width),
            p.y * static_cast<float>(backend->DrawableHeight()) / static_cast<float>(engine->Screen().height)};
  }
};

inline engine::Color At(const engine::FrameImage& img, engine::Vec2 p) {
  return img.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}
inline float Luma(engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace desktoptest
