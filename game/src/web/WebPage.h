// The browser build's side of the hosting page (docs/web.md): the page's services reach the
// engine's HostPage, and the page calls in through two exported functions,
// straybullet_send_message (a named message) and straybullet_state (what tests read).
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Connects `engine`'s HostPage to the page's Module.hostPage. Does nothing off the browser.
void ConnectWebPage(engine::Engine& engine);

}  // namespace game
