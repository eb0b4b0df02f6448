// A named message from the hosting page as it arrives in the module: three texts given as bytes
// and lengths (the value may be absent), checked before the engine sees them. Each text is at most
// kPageTextLimit bytes and has no NUL byte, which a C string would silently end at.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// The most bytes (UTF-8) one text of a page's message may have.
inline constexpr std::size_t kPageTextLimit = std::size_t{64} * 1024;

// One text of a page's message.
struct PageText {
  const char* bytes = nullptr;  // null: the value was left out (only the value may be)
  std::size_t size = 0;
};

// Delivers the message to `engine` (null: the game is not running): "" when it went through,
// otherwise the error's text.
std::string DeliverPageMessage(engine::Engine* engine, PageText object, PageText operation, PageText value);

}  // namespace game
