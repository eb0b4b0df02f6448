// EnginePrefsContainer: a preferences container kept as one JSON record under one key of the
// running engine's key/value store (the default container's key is "json-data").
//
// The record is read once, at construction; afterwards every read is served from memory and
// storage is written only by an important change or Save. The container never flushes the
// store: the engine persists it on its own schedule (and on any flush requested elsewhere).
// A record that is not JSON yields an empty container (one engine log line) and stays in the
// store until the first write replaces it.
#pragma once

#include <string>

#include "Interfaces/Prefs/IPrefsContainer.h"
#include "Modules/Common/DictionaryExtensions.h"

namespace tarsa {

class EnginePrefsContainer final : public IPrefsContainer {
 public:
  explicit EnginePrefsContainer(std::string containerName);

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

  const std::string& ContainerName() const { return containerName; }
  const PrefsDictionary& Dictionary() const { return dictionary; }

 private:
  void Load();
  void Write();
  bool Finish(bool changed, bool important);

  std::string containerName;
  PrefsDictionary dictionary;
};

}  // namespace tarsa
