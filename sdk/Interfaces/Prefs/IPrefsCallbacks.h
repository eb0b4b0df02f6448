// Hooks for remote-save providers that report sync outcomes or save on demand. Declared for
// platform providers; nothing in the SDK implements or calls them.
#pragma once

#include <string>

namespace tarsa {

class IPrefsCallbacks {
 public:
  virtual ~IPrefsCallbacks() = default;
  virtual void OnSyncSuccess() = 0;
  virtual void OnSyncError() = 0;
};

class IPrefsImmediate {
 public:
  virtual ~IPrefsImmediate() = default;
  virtual void SaveImmediate(const std::string& source) = 0;
};

}  // namespace tarsa
