// Opening web pages outside the game.
#pragma once

#include <string>

namespace tarsa {

// Web pages in the system's browser.
class IDeviceBrowser {
 public:
  virtual ~IDeviceBrowser() = default;
  // Hands the URL to the system's opener as one argument; it is never run through a shell.
  virtual void OpenURL(const std::string& targetURL) = 0;
};

}  // namespace tarsa
