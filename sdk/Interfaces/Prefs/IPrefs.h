// IPrefs: the preferences module. Its own typed operations are those of the default container
// ("json-data"); Item reaches the other containers by tag.
#pragma once

#include <string>

#include "IPrefsContainer.h"

namespace tarsa {

class IPrefs : public IPrefsContainer {
 public:
  // The container of `containerKey`, created and loaded on first use; the same object for the
  // same tag for the provider's lifetime.
  virtual IPrefsContainer& Item(const std::string& containerKey) = 0;
};

}  // namespace tarsa
