// DecoyFlags: no remote flags; every read gives its default.
#pragma once

#include "Interfaces/Flags/IFlags.h"

namespace tarsa {

// Keeps no state and ignores the key, so the caller's default is the whole answer. HasKey is false
// for every key, which agrees with the getters: checking first or reading directly leads to the
// same default.
class DecoyFlags final : public IFlags {
 public:
  DecoyFlags() = default;

  bool GetBool(const std::string&, bool defaultValue) override { return defaultValue; }
  std::int32_t GetInt(const std::string&, std::int32_t defaultValue) override { return defaultValue; }
  float GetFloat(const std::string&, float defaultValue) override { return defaultValue; }
  std::string GetString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
  bool HasKey(const std::string&) override { return false; }
};

}  // namespace tarsa
