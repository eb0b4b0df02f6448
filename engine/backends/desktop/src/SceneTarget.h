// Where the 3D scene is drawn when it is drawn at less than the window's resolution
// (QualitySettings::renderScale): a colour and depth target of the scaled size, stretched over
// the window's framebuffer afterwards, before the GUI paints on top at full resolution.
#pragma once

#include "Gl.h"

namespace engine::desktop {

// The scene's size in pixels for a window of `width` x `height` at `scale` (clamped to
// [kMinRenderScale, 1]); never less than one pixel.
struct SceneSize {
  int width, height;
};
inline constexpr float kMinRenderScale = 0.25f;
SceneSize ScaledSceneSize(int width, int height, float scale);

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // The framebuffer to draw a scene of `size` into, made or remade at that size.
  GLuint For(SceneSize size);
  // Stretches what was drawn over the window's framebuffer (`width` x `height`), filtered, and
  // leaves that bound.
  void Present(int width, int height) const;
  // Deletes the target (the next For makes it again).
  void Release();

 private:
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  SceneSize size_{0, 0};
};

}  // namespace engine::desktop
