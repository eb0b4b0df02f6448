// IFlags: remote feature flags of the host platform, read by key.
#pragma once

#include <cstdint>
#include <string>

namespace tarsa {

class IFlags {
 public:
  virtual ~IFlags() = default;
  // The flag `key` as a boolean, or `defaultValue` when the platform has none.
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  // The flag `key` as an integer, or `defaultValue`.
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
  // The flag `key` as a float, or `defaultValue`.
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  // The flag `key` as a text, or `defaultValue`.
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  // Whether the platform has the flag `key` (never, for the stand-by provider of this SDK).
  virtual bool HasKey(const std::string& key) = 0;
};

}  // namespace tarsa
