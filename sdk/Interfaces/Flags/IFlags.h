// IFlags: remote feature flags of the host platform, read by key.
#pragma once

#include <cstdint>
#include <string>

namespace tarsa {

class IFlags {
 public:
  virtual ~IFlags() = default;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual bool HasKey(const std::string& key) = 0;
};

}  // namespace tarsa
