/*
 * Passes remote-content requests to three shared provider objects: one for bundles, one for
 * streamed files and one for addressables. The constructor takes ownership shares and refuses
 * missing providers, which lets the methods dereference them without further checks. Results do
 * not come back as return values; the callbacks travel with the request, and the facade keeps
 * neither them nor any record of what was resolved. Release calls go to the same provider as the
 * matching resolve calls.
 */
#include "Modules/Common/RemoteFacade.h"

#include "CoreInterfaces/Errors.h"

namespace tarsa {

RemoteFacade::RemoteFacade(std::shared_ptr<IRemoteBundles> bundles, std::shared_ptr<IRemoteStreaming> streaming,
                           std::shared_ptr<IRemoteAddressables> addressables)
    : remoteBundles(std::move(bundles)),
      remoteStreaming(std::move(streaming)),
      remoteAddressables(std::move(addressables)) {
  // The members are tested rather than the parameters, because the initialiser list has already
  // moved the parameters' pointers out. One message covers all three, so it does not tell which
  // provider was absent.
  if (!remoteBundles || !remoteStreaming || !remoteAddressables)
    throw MissingObjectError("RemoteFacade needs its bundles, streaming and addressables providers.");
}

void RemoteFacade::ResolveBundle(const std::string& tag, const std::string& url, BundleCallback onSuccess,
                                 RemoteCallback onError) {
  // Both callbacks arrive by value and are moved on, so this method must not use them after the
  // call.
  remoteBundles->ResolveBundle(tag, url, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ReleaseBundle(const std::string& tag, bool unloadAllObjects) {
  remoteBundles->ReleaseBundle(tag, unloadAllObjects);
}
void RemoteFacade::ResolveStreamingAudioClip(const std::string& path, AudioClipCallback onSuccess,
                                             RemoteCallback onError) {
  remoteStreaming->ResolveStreamingAudioClip(path, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ResolveStreamingText(const std::string& path, TextLinesCallback onSuccess, RemoteCallback onError) {
  remoteStreaming->ResolveStreamingText(path, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ResolveStreamingTexture2D(const std::string& path, TextureCallback onSuccess,
                                             RemoteCallback onError) {
  remoteStreaming->ResolveStreamingTexture2D(path, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ResolveStreamingSprite(const std::string& path, TextureCallback onSuccess, RemoteCallback onError) {
  remoteStreaming->ResolveStreamingSprite(path, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ResolveStreamingJSON(const std::string& path, JsonCallback onSuccess, RemoteCallback onError) {
  remoteStreaming->ResolveStreamingJSON(path, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ResolveAddressable(const std::string& path, AddressableCallback onSuccess, RemoteCallback onError) {
  remoteAddressables->ResolveAddressable(path, std::move(onSuccess), std::move(onError));
}
void RemoteFacade::ReleaseAddressable(const std::string& path) { remoteAddressables->ReleaseAddressable(path); }

}  // namespace tarsa
