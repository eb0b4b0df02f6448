// GL textures by name: "builtin:white" and "builtin:circle" are generated, any other name is an
// image file under the asset folder (PNG, JPEG, TGA, BMP; ".png" may be left off). A texture that
// cannot be read is logged once and drawn white, so a missing file never stops a running game.
#pragma once

#include <map>
#include <string>

#include "Gl.h"

namespace engine::desktop {

struct Texture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
  bool owned = true;  // false for stand-ins that share the white texture
};

class Textures {
 public:
  explicit Textures(std::string assetsPath);
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  const Texture& Get(const std::string& name);
  const Texture& White() { return Get("builtin:white"); }

 private:
  Texture Load(const std::string& name);
  std::string assetsPath_;
  std::map<std::string, Texture> cache_;
};

}  // namespace engine::desktop
