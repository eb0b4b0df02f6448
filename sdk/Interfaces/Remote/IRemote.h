// IRemote: remote content for the game (TarsaSDK.Remote): asset bundles, streaming assets and
// addressables behind one interface.
#pragma once

#include "Interfaces/Remote/IRemoteAddressables.h"
#include "Interfaces/Remote/IRemoteBundles.h"
#include "Interfaces/Remote/IRemoteStreaming.h"

namespace tarsa {

class IRemote : public IRemoteBundles, public IRemoteStreaming, public IRemoteAddressables {
 public:
  using IRemoteAddressables::ResolveAddressable;
  using IRemoteStreaming::ResolveStreamingJSON;
};

}  // namespace tarsa
