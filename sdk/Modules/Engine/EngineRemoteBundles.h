// EngineRemoteBundles: asset bundles downloaded through the engine's web requests, buffered by
// tag. A tag is downloaded once; a request while it downloads is refused; later requests are
// answered from the buffer until ReleaseBundle.
//
// Only http, https and file URLs are fetched: any other is refused with an error log and
// onError, before anything is buffered. A failed download leaves the buffer, so the tag can be
// asked for again.
#pragma once

#include <engine/web/WebRequest.h>

#include <map>
#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Interfaces/Remote/IRemoteBundles.h"

namespace tarsa {

class EngineRemoteBundles final : public IRemoteBundles, public std::enable_shared_from_this<EngineRemoteBundles> {
 public:
  // The buffer record of one tag: the running download, then the loaded bundle.
  struct Bundle {
    std::weak_ptr<const engine::WebRequest> operation;  // owned by the load sequence
    std::shared_ptr<engine::AssetBundle> assetBundle;   // empty while the download runs
  };

  EngineRemoteBundles(std::shared_ptr<IEventAggregator> eventAggregator,
                      std::shared_ptr<IEventDispatcher> eventDispatcher);

  void ResolveBundle(const std::string& bundleTag, const std::string& bundleURL, BundleCallback onSuccess,
                     RemoteCallback onError) override;
  void ReleaseBundle(const std::string& bundleTag, bool unloadAllObjects) override;

  const std::map<std::string, Bundle>& Buffer() const { return bundles; }

 private:
  static engine::Routine LoadSequence(std::shared_ptr<EngineRemoteBundles> self, std::string bundleTag,
                                      std::string bundleURL, BundleCallback onSuccess, RemoteCallback onError);
  void Message(const std::string& text) const;
  void Error(const std::string& text) const;

  std::shared_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IEventDispatcher> eventDispatcher;
  std::map<std::string, Bundle> bundles;
};

}  // namespace tarsa
