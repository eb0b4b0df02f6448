// Hooks for remote-save providers that report sync outcomes or save on demand. Declared for
// platform providers; nothing in the SDK implements or calls them.
#pragma once

#include <string>

namespace tarsa {

// Sync outcomes of a remote-save provider.
class IPrefsCallbacks {
 public:
  virtual ~IPrefsCallbacks() = default;
  // The platform stored the preferences.
  virtual void OnSyncSuccess() = 0;
  // The platform could not store them.
  virtual void OnSyncError() = 0;
};

// A provider that can save on demand.
class IPrefsImmediate {
 public:
  virtual ~IPrefsImmediate() = default;
  // Saves now; `source` names who asked, for the log.
  virtual void SaveImmediate(const std::string& source) = 0;
};

}  // namespace tarsa
