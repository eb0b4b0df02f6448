// IRemoteAddressables: assets addressed by a path, on platforms that have an addressables
// system (none in this application).
#pragma once

#include <any>
#include <functional>
#include <string>

#include "IRemoteBundles.h"

namespace tarsa {

// Receives an addressable asset.
using AddressableCallback = std::function<void(const std::any& asset)>;

class IRemoteAddressables {
 public:
  virtual ~IRemoteAddressables() = default;
  // Loads the asset at `addressablePath`. The stand-by provider of this SDK logs the error
  // "Addressables are not available." and calls `onError`.
  virtual void ResolveAddressable(const std::string& addressablePath, AddressableCallback onSuccess,
                                  RemoteCallback onError) = 0;
  // Lets go of a loaded asset.
  virtual void ReleaseAddressable(const std::string& addressablePath) = 0;

  // The asset as T; an asset of another type is an error of the caller (std::bad_any_cast).
  template <class T>
  void ResolveAddressable(const std::string& addressablePath, std::function<void(const T&)> onSuccess,
                          RemoteCallback onError) {
    AddressableCallback typed;
    if (onSuccess)
      typed = [onSuccess = std::move(onSuccess)](const std::any& asset) { onSuccess(std::any_cast<const T&>(asset)); };
    ResolveAddressable(addressablePath, std::move(typed), std::move(onError));
  }
};

}  // namespace tarsa
