// EnginePrefs: the preferences provider on the engine's key/value store. Each container is an
// EnginePrefsContainer whose store key is its tag; the provider's own typed operations are
// those of the default container "json-data". It publishes nothing and reads no settings.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Interfaces/Prefs/IPrefs.h"

namespace tarsa {

class EnginePrefs final : public IPrefs {
 public:
  static constexpr const char* defaultContainerKey = "json-data";

  EnginePrefs() = default;

  // Creates (and loads) the container on first use.
  IPrefsContainer& Item(const std::string& containerKey) override;

  bool GetBool(const std::string& key, bool defaultValue) override;
  bool SetBool(const std::string& key, bool writeValue, bool important) override;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
  bool SetInt(const std::string& key, std::int32_t writeValue, bool important) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  bool SetFloat(const std::string& key, float writeValue, bool important) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  bool SetString(const std::string& key, const std::string& writeValue, bool important) override;
  void Save() override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  bool ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) override;
  bool SetObjectJson(const std::string& key, const std::string& json, bool important) override;

 private:
  IPrefsContainer& Default() { return Item(defaultContainerKey); }

  std::map<std::string, std::unique_ptr<IPrefsContainer>, std::less<>> containers;
};

}  // namespace tarsa
