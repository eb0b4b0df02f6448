// The layers on screen, from bottom to top. This order is the one place that says which layer
// covers which, for painting and for input alike:
//   - the GUI paints a frame's draw calls layer by layer (within a layer, in call order), over
//     the 3D scene;
//   - a press or touch that begins over something a higher layer drew in the last frame belongs
//     to that layer: the immediate-mode buttons of lower layers, the retained UI below and game
//     code reading the mouse or the touches never see it (Input's capture).
#pragma once

#include <cstdint>

namespace engine {

// A layer on screen; later values cover earlier ones.
enum class ScreenLayer : std::uint8_t {
  Game,         // the game's retained UI and its own immediate-mode drawing (on-screen controls)
  Overlay,      // the game-services SDK's overlay: the countdown, its shadow
  Ads,          // the ad network's views: full-screen advertisements, the banner
  Development,  // development mode: the SDK's popups that stand in for advertisements and dialogs
};

}  // namespace engine
