// IRemoteBundles: asset bundles downloaded by URL and kept under the caller's tag.
#pragma once

#include <engine/web/AssetBundle.h>

#include <functional>
#include <memory>
#include <string>

namespace tarsa {

// A parameterless callback that may be absent; absent ones are skipped.
using RemoteCallback = std::function<void()>;
// Receives a loaded bundle.
using BundleCallback = std::function<void(const std::shared_ptr<engine::AssetBundle>&)>;

class IRemoteBundles {
 public:
  virtual ~IRemoteBundles() = default;
  // Downloads the bundle once per tag; later calls are answered from the buffer, and a call
  // while the tag is still downloading is refused without calling either callback.
  virtual void ResolveBundle(const std::string& bundleTag, const std::string& bundleURL, BundleCallback onSuccess,
                             RemoteCallback onError) = 0;
  // Unloads a buffered bundle (with `unloadAllObjects`, also what was taken out of it) and
  // forgets the tag, so the next ResolveBundle downloads it again.
  virtual void ReleaseBundle(const std::string& bundleTag, bool unloadAllObjects) = 0;
};

}  // namespace tarsa
