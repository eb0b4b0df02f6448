// The desktop demo's immediate-mode GUI: a box with a caption and a button that steps the shadow
// quality (soft, hard, off) and counts its clicks. Scene type name "DesktopDemoPanel".
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::desktop {

class DemoPanel : public Component {
 public:
  Vec2 boxPosition{24, 24};
  Vec2 boxSize{420, 96};
  Vec2 buttonPosition{24, 136};
  Vec2 buttonSize{420, 72};
  std::string caption = "Stray Bullet engine";
  float fontSize = 30;
  int clicks = 0;

  void OnGui() override;
  static std::string ButtonText(int shadowQuality);  // "Shadows: soft" ...
};

// Registers the desktop's own scene component types; safe to call more than once.
void RegisterDesktopComponents();

}  // namespace engine::desktop
