// DecoyRemoteAddressables: the stand-by addressables provider. Every request fails with the
// error "Addressables are not available.".
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Remote/IRemoteAddressables.h"

namespace tarsa {

class DecoyRemoteAddressables final : public IRemoteAddressables {
 public:
  explicit DecoyRemoteAddressables(std::shared_ptr<IEventAggregator> eventAggregator);

  using IRemoteAddressables::ResolveAddressable;
  // Logs the error, then calls onError before returning.
  void ResolveAddressable(const std::string& addressablePath, AddressableCallback onSuccess,
                          RemoteCallback onError) override;
  void ReleaseAddressable(const std::string& addressablePath) override;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
