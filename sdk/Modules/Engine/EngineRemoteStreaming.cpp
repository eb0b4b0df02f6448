/*
 * Loads audio clips from the streaming-assets folder and keeps them in a map keyed by the path the
 * caller gave. A request looks in the map first: an absent path is checked, reserved with an empty
 * record and handed to a coroutine, while a present one is answered at once or refused as still
 * loading. The coroutine then fills the record or erases it, and calls the matching callback. The
 * empty clip pointer is what marks a running load for both methods.
 */
#include "Modules/Engine/EngineRemoteStreaming.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"
#include "Modules/Engine/StreamingExtensions.h"

namespace tarsa {

EngineRemoteStreaming::EngineRemoteStreaming(std::shared_ptr<IEventAggregator> bus,
                                             std::shared_ptr<IEventDispatcher> dispatcher)
    : eventAggregator(std::move(bus)), eventDispatcher(std::move(dispatcher)) {
  if (!eventAggregator) throw MissingObjectError("EngineRemoteStreaming needs an event bus.");
  if (!eventDispatcher) throw MissingObjectError("EngineRemoteStreaming needs an event dispatcher.");
}

void EngineRemoteStreaming::Message(const std::string& text) const {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, text));
}

void EngineRemoteStreaming::Error(const std::string& text) const {
  eventAggregator->Publish(LoggerSharedEvent::CreateError(this, text));
}

void EngineRemoteStreaming::ResolveStreamingAudioClip(const std::string& path, AudioClipCallback onSuccess,
                                                      RemoteCallback onError) {
  auto it = audioClipDictionary.find(path);
  if (it == audioClipDictionary.end()) {
    // The caller names a file inside the read-only streaming assets; nothing outside them.
    std::optional<std::string> full =
        StreamingExtensions::JoinInside(engine::Engine::Current().App().streamingAssetsPath, path);
    if (!full) {
      Error("AudioClip " + path + " is outside the streaming assets folder.");
      if (onError) onError();
      return;
    }
    // The empty record goes in before the sequence starts, so a second request for this path
    // during the load finds it and does not start another one.
    audioClipDictionary.emplace(path, StreamingAudioClip{});
    // Nothing stops a load from outside: it ends by itself, or with the dispatcher.
    (void)eventDispatcher->StartSequence(
        AudioSequence(shared_from_this(), path, *full, std::move(onSuccess), std::move(onError)));
    return;
  }
  // A request refused here gets only the error log; neither of its callbacks is kept or called.
  if (!it->second.audioClip) {
    Error("AudioClip " + path + " is in progress of loading.");
    return;
  }
  Message("Return existing AudioClip " + path + " from buffer.");
  if (onSuccess) onSuccess(it->second.audioClip);
}

// The strings and callbacks are taken by value because the coroutine's frame must own them across
// the waits, and self keeps the loader alive for as long as the frame exists.
engine::Routine EngineRemoteStreaming::AudioSequence(std::shared_ptr<EngineRemoteStreaming> self, std::string path,
                                                     std::string fullPath, AudioClipCallback onSuccess,
                                                     RemoteCallback onError) {
  self->Message("Loading AudioClip " + path + ".");
  const engine::AudioType type = StreamingExtensions::DetermineAudioType(fullPath);
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::GetAudioClip(fullPath, type);
  request->Send();
  co_await engine::WaitRequest{*request};
  while (request->Result() == engine::WebResult::InProgress) co_await engine::WaitNextFrame{};

  if (request->Result() == engine::WebResult::Success) {
    self->Message("AudioClip " + path + " loaded successfully.");
    std::shared_ptr<engine::AudioClip> clip = request->TakeAudioClip();
    // The record is filled before onSuccess runs, so a request for the same path from inside the
    // callback is answered from the buffer.
    self->audioClipDictionary[path].audioClip = clip;
    if (onSuccess) onSuccess(clip);
    co_return;
  }
  self->Error("AudioClip " + path + " returned " + std::string(engine::WebResultName(request->Result())) + ".");
  // A failed path leaves the buffer: kept, it would read as loading forever and never retry.
  self->audioClipDictionary.erase(path);
  if (onError) onError();
}

}  // namespace tarsa
