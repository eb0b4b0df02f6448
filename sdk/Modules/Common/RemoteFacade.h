// RemoteFacade: IRemote over its three providers; every operation goes unchanged to the
// provider of its kind.
#pragma once

#include <memory>

#include "Interfaces/Remote/IRemote.h"

namespace tarsa {

// The using declarations in the class keep the base class's other overloads of ResolveAddressable
// and ResolveStreamingJSON callable on a RemoteFacade. Without them the overrides of the same
// names would hide those overloads.
class RemoteFacade final : public IRemote {
 public:
  // A null in any of the three positions makes construction throw MissingObjectError, so a
  // finished facade always holds three providers.
  RemoteFacade(std::shared_ptr<IRemoteBundles> remoteBundles, std::shared_ptr<IRemoteStreaming> remoteStreaming,
               std::shared_ptr<IRemoteAddressables> remoteAddressables);

  using IRemote::ResolveAddressable;
  using IRemote::ResolveStreamingJSON;

  void ResolveBundle(const std::string& bundleTag, const std::string& bundleURL, BundleCallback onSuccess,
                     RemoteCallback onError) override;
  // Names the bundle by its tag alone; the URL plays no part in a release.
  void ReleaseBundle(const std::string& bundleTag, bool unloadAllObjects) override;
  void ResolveStreamingAudioClip(const std::string& relativePath, AudioClipCallback onSuccess,
                                 RemoteCallback onError) override;
  void ResolveStreamingText(const std::string& relativePath, TextLinesCallback onSuccess,
                            RemoteCallback onError) override;
  void ResolveStreamingTexture2D(const std::string& relativePath, TextureCallback onSuccess,
                                 RemoteCallback onError) override;
  // Delivers through a TextureCallback, the same callback type as ResolveStreamingTexture2D.
  void ResolveStreamingSprite(const std::string& relativePath, TextureCallback onSuccess,
                              RemoteCallback onError) override;
  void ResolveStreamingJSON(const std::string& relativePath, JsonCallback onSuccess, RemoteCallback onError) override;
  void ResolveAddressable(const std::string& addressablePath, AddressableCallback onSuccess,
                          RemoteCallback onError) override;
  void ReleaseAddressable(const std::string& addressablePath) override;

 private:
  // Set once by the constructor and not replaced by any method. Shared ownership keeps each
  // provider alive at least as long as the facade.
  std::shared_ptr<IRemoteBundles> remoteBundles;
  std::shared_ptr<IRemoteStreaming> remoteStreaming;
  std::shared_ptr<IRemoteAddressables> remoteAddressables;
};

}  // namespace tarsa
