// ILanguage: the SDK's one current display language.
#pragma once

#include "LanguageType.h"

namespace tarsa {

// The display language: the player's choice, kept in the preferences, or the device's.
class ILanguageState {
 public:
  virtual ~ILanguageState() = default;
  // Worked out on every call: the player's stored choice, else the device's language.
  virtual LanguageType Current() = 0;
  // Stores the choice and announces it (also when it equals the current language).
  virtual void SetCurrent(LanguageType language) = 0;
};

// The language module.
class ILanguage : public ILanguageState {};

}  // namespace tarsa
