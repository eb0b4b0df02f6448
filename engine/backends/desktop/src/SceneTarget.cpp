/*
 * Lets a scene be drawn offscreen at a reduced size, then stretched over the window.
 * ScaledSceneSize picks the size, For returns a framebuffer of that size to draw into, and Present
 * then copies its colour to framebuffer 0. The buffers are kept until another size is asked for,
 * and deleting them needs a current GL context.
 */
#include "SceneTarget.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

SceneSize ScaledSceneSize(int width, int height, float scale) {
  // Non-finite scales count as 1, since std::clamp would let a NaN through.
  const float s = std::clamp(std::isfinite(scale) ? scale : 1.0f, kMinRenderScale, 1.0f);
  // At s = 0.75, 1279 pixels give 959.25, so 959; a side never falls below 1.
  auto scaled = [s](int pixels) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * s))); };
  return {scaled(width), scaled(height)};
}

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (!fbo_) return;  // nothing made (and maybe no context to ask)
  glDeleteFramebuffers(1, &fbo_);
  GLuint buffers[] = {colour_, depth_};
  glDeleteRenderbuffers(2, buffers);
  // Zeroed names make a second Release return early and the next For rebuild.
  fbo_ = colour_ = depth_ = 0;
  size_ = {0, 0};
}

GLuint SceneTarget::For(SceneSize size) {
  // This path binds nothing and a rebuild ends with framebuffer 0 bound, so the caller must bind
  // the result.
  if (fbo_ && size.width == size_.width && size.height == size_.height) return fbo_;
  Release();
  size_ = size;
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
  // Depth alone: the window's framebuffer has no stencil either.
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return fbo_;
}

void SceneTarget::Present(int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Colour only: GL rejects a linear blit that includes depth.
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

}  // namespace engine::desktop
