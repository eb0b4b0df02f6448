/*
 * Each Update compares the game's wish and the page's capture with last frame's to request,
 * release or report loss.
 */
#include "PointerCapture.h"

namespace engine::desktop {

bool PointerCapture::Update(bool wanted, bool pressed, bool escapeDown) {
  const bool held = page_.held();
  const bool lost = wanted && wanted_ && held_ && !held && !escapeDown;
  if (wanted && !held && (!wanted_ || pressed)) page_.request();
  if (!wanted && held) page_.release();
  wanted_ = wanted;
  held_ = held;
  return lost;
}

}  // namespace engine::desktop
