// IRemoteStreaming: resources read from the application's streaming-assets folder, by a path
// relative to it.
#pragma once

#include <engine/Data.h>
#include <engine/web/AudioClip.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IRemoteBundles.h"

namespace tarsa {

// Receives a loaded clip.
using AudioClipCallback = std::function<void(const std::shared_ptr<engine::AudioClip>&)>;
// Receives a text file, line by line.
using TextLinesCallback = std::function<void(const std::vector<std::string>&)>;
// Textures and sprites are known to the engine by name.
using TextureCallback = std::function<void(const std::string& textureName)>;
// Receives a parsed JSON file.
using JsonCallback = std::function<void(const engine::Json&)>;

class IRemoteStreaming {
 public:
  virtual ~IRemoteStreaming() = default;
  // Loads a clip once per path; a second call while it loads is refused without callbacks.
  virtual void ResolveStreamingAudioClip(const std::string& relativePath, AudioClipCallback onSuccess,
                                         RemoteCallback onError) = 0;
  // Reads a text file; `onError` when it cannot be read.
  virtual void ResolveStreamingText(const std::string& relativePath, TextLinesCallback onSuccess,
                                    RemoteCallback onError) = 0;
  // Loads an image as a texture known to the engine by name; `onError` when it cannot.
  virtual void ResolveStreamingTexture2D(const std::string& relativePath, TextureCallback onSuccess,
                                         RemoteCallback onError) = 0;
  // Loads an image for UI images (a sprite), known by name; `onError` when it cannot.
  virtual void ResolveStreamingSprite(const std::string& relativePath, TextureCallback onSuccess,
                                      RemoteCallback onError) = 0;
  // Reads and parses a JSON file; `onError` when it cannot be read or parsed.
  virtual void ResolveStreamingJSON(const std::string& relativePath, JsonCallback onSuccess,
                                    RemoteCallback onError) = 0;

  // The JSON value read as T (nlohmann conversion; the caller includes <nlohmann/json.hpp>).
  template <class T>
  void ResolveStreamingJSON(const std::string& relativePath, std::function<void(const T&)> onSuccess,
                            RemoteCallback onError) {
    using Json = typename JsonFor<T>::type;
    JsonCallback typed;
    if (onSuccess)
      typed = [onSuccess = std::move(onSuccess)](const Json& value) { onSuccess(value.template get<T>()); };
    ResolveStreamingJSON(relativePath, std::move(typed), std::move(onError));
  }

 private:
  // engine::Json named through T: the template above is then only looked into where it is used,
  // so including this header does not need the JSON library's full header.
  template <class T>
  struct JsonFor {
    using type = engine::Json;
  };
};

}  // namespace tarsa
