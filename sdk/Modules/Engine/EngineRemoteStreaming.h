// EngineRemoteStreaming: audio clips read from the application's streaming-assets folder
// through the engine's web requests, buffered by path for the loader's lifetime.
//
// A path that would leave the folder (absolute, or with a ".." part) is refused with an error
// log and onError. A failed load leaves the buffer, so the path can be asked for again. Text,
// texture, sprite and JSON reads have no behaviour in this application.
#pragma once

#include <engine/web/WebRequest.h>

#include <map>
#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Interfaces/Remote/IRemoteStreaming.h"

namespace tarsa {

class EngineRemoteStreaming final : public IRemoteStreaming,
                                    public std::enable_shared_from_this<EngineRemoteStreaming> {
 public:
  // The buffer record of one path; the clip is empty while it loads.
  struct StreamingAudioClip {
    std::shared_ptr<engine::AudioClip> audioClip;
  };

  EngineRemoteStreaming(std::shared_ptr<IEventAggregator> eventAggregator,
                        std::shared_ptr<IEventDispatcher> eventDispatcher);

  using IRemoteStreaming::ResolveStreamingJSON;
  void ResolveStreamingAudioClip(const std::string& relativePath, AudioClipCallback onSuccess,
                                 RemoteCallback onError) override;
  void ResolveStreamingText(const std::string&, TextLinesCallback, RemoteCallback) override {}
  void ResolveStreamingTexture2D(const std::string&, TextureCallback, RemoteCallback) override {}
  void ResolveStreamingSprite(const std::string&, TextureCallback, RemoteCallback) override {}
  void ResolveStreamingJSON(const std::string&, JsonCallback, RemoteCallback) override {}

  const std::map<std::string, StreamingAudioClip>& Buffer() const { return audioClipDictionary; }

 private:
  static engine::Routine AudioSequence(std::shared_ptr<EngineRemoteStreaming> self, std::string filePath,
                                       std::string fullPath, AudioClipCallback onSuccess, RemoteCallback onError);
  void Message(const std::string& text) const;
  void Error(const std::string& text) const;

  std::shared_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IEventDispatcher> eventDispatcher;
  std::map<std::string, StreamingAudioClip> audioClipDictionary;
};

}  // namespace tarsa
