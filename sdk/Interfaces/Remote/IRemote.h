// IRemote: remote content for the game (TarsaSDK.Remote): asset bundles, streaming assets and
// addressables behind one interface.
#pragma once

#include "IRemoteAddressables.h"
#include "IRemoteBundles.h"
#include "IRemoteStreaming.h"

namespace tarsa {

class IRemote : public IRemoteBundles, public IRemoteStreaming, public IRemoteAddressables {
 public:
  // The typed form beside the untyped one.
  using IRemoteAddressables::ResolveAddressable;
  // The typed form beside the untyped one.
  using IRemoteStreaming::ResolveStreamingJSON;
};

}  // namespace tarsa
