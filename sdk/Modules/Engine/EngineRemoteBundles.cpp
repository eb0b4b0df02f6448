#include "Modules/Engine/EngineRemoteBundles.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

EngineRemoteBundles::EngineRemoteBundles(std::shared_ptr<IEventAggregator> bus,
                                         std::shared_ptr<IEventDispatcher> dispatcher)
    : eventAggregator(std::move(bus)), eventDispatcher(std::move(dispatcher)) {
  if (!eventAggregator) throw MissingObjectError("EngineRemoteBundles needs an event bus.");
  if (!eventDispatcher) throw MissingObjectError("EngineRemoteBundles needs an event dispatcher.");
}

void EngineRemoteBundles::Message(const std::string& text) const {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, text));
}

void EngineRemoteBundles::Error(const std::string& text) const {
  eventAggregator->Publish(LoggerSharedEvent::CreateError(this, text));
}

void EngineRemoteBundles::ResolveBundle(const std::string& tag, const std::string& url, BundleCallback onSuccess,
                                        RemoteCallback onError) {
  auto it = bundles.find(tag);
  if (it == bundles.end()) {
    // Bundles come from the network or a local file only; a URL of another scheme could make
    // the transfer library read or send something it was never meant to.
    if (!engine::IsSupportedUrl(url)) {
      Error("Bundle " + tag + " has an unsupported URL; only http, https and file are fetched.");
      if (onError) onError();
      return;
    }
    Message("Start resolving bundle " + tag + ".");
    // Nothing stops a load from outside: it ends by itself, or with the dispatcher.
    (void)eventDispatcher->StartSequence(
        LoadSequence(shared_from_this(), tag, url, std::move(onSuccess), std::move(onError)));
    return;
  }
  if (!it->second.assetBundle) {
    Error("Bundle " + tag + " is in progress of loading.");
    return;
  }
  Message("Return existing bundle " + tag + " from buffer.");
  if (onSuccess) onSuccess(it->second.assetBundle);
}

engine::Routine EngineRemoteBundles::LoadSequence(std::shared_ptr<EngineRemoteBundles> self, std::string tag,
                                                  std::string url, BundleCallback onSuccess, RemoteCallback onError) {
  self->Message("Loading bundle " + tag + ".");
  // Owned by this frame: ending or disposing the sequence releases (and aborts) the request.
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::GetAssetBundle(url);
  request->Send();
  self->bundles[tag] = Bundle{request, nullptr};
  co_await engine::WaitRequest{*request};
  while (request->Result() == engine::WebResult::InProgress) co_await engine::WaitNextFrame{};

  switch (request->Result()) {
    case engine::WebResult::Success: {
      self->Message("Bundle " + tag + " loaded successfully.");
      std::shared_ptr<engine::AssetBundle> bundle = request->TakeAssetBundle();
      self->bundles[tag].assetBundle = bundle;
      if (onSuccess) onSuccess(bundle);
      co_return;
    }
    case engine::WebResult::ConnectionError:
      self->Error("Bundle " + tag + " returned connection error.");
      break;
    case engine::WebResult::ProtocolError:
      self->Error("Bundle " + tag + " returned protocol error.");
      break;
    default:
      self->Error("Bundle " + tag + " returned data processing error.");
      break;
  }
  // A failed tag leaves the buffer: kept, it would read as loading forever and never retry.
  self->bundles.erase(tag);
  if (onError) onError();
}

void EngineRemoteBundles::ReleaseBundle(const std::string& tag, bool unloadAllObjects) {
  Message("Unload bundle " + tag + ".");
  auto it = bundles.find(tag);
  if (it == bundles.end()) {
    Error("There is no bundle " + tag + " in buffer.");
    return;
  }
  if (!it->second.assetBundle) {
    Error("Bundle " + tag + " is in progress of loading.");
    return;
  }
  it->second.assetBundle->Unload(unloadAllObjects);
  bundles.erase(it);
}

}  // namespace tarsa
