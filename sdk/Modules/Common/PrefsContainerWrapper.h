// PrefsContainerWrapper: the base of containers whose record a platform keeps (a local cache
// behind the remote save service). Values, kinds and the record format are those of
// EnginePrefsContainer; the differences:
//   - the record comes from ResolveCacheSavesExtern and goes to WriteCacheSavesExtern (inside
//     the development tools: the engine store entry named after the container);
//   - every write is followed by PrefsScopeEvent writePrefsRequest, so the provider schedules
//     a remote write;
//   - an object that fails to decode logs "GetObject error on deserialization: ..." (error).
//
// The record is loaded by Load(), which the provider calls right after building the container
// (the platform call cannot be made from the constructor); every operation also loads first if
// that has not happened yet.
#pragma once

#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Prefs/IPrefsContainer.h"
#include "Modules/Common/DictionaryExtensions.h"

namespace tarsa {

class PrefsContainerWrapper : public IPrefsContainer {
 public:
  bool GetBool(const std::string& key, bool defaultValue) final;
  bool SetBool(const std::string& key, bool writeValue, bool important) final;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) final;
  bool SetInt(const std::string& key, std::int32_t writeValue, bool important) final;
  float GetFloat(const std::string& key, float defaultValue) final;
  bool SetFloat(const std::string& key, float writeValue, bool important) final;
  std::string GetString(const std::string& key, const std::string& defaultValue) final;
  bool SetString(const std::string& key, const std::string& writeValue, bool important) final;
  void Save() final;
  bool HasKey(const std::string& key) final;
  void DeleteKey(const std::string& key) final;
  void DeleteAll() final;
  bool ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) final;
  bool SetObjectJson(const std::string& key, const std::string& json, bool important) final;

  // Reads the cached record into memory (once; later calls do nothing).
  void Load();
  const std::string& ContainerName() const { return containerName; }

 protected:
  PrefsContainerWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator, std::string containerName);

  // [SECTION] Platform operations, in slot order
  // The platform's cached record of the container; empty reads as an empty container.
  virtual std::string ResolveCacheSavesExtern(const std::string& containerTag) = 0;
  // Stores the record text for the container.
  virtual void WriteCacheSavesExtern(const std::string& containerTag, const std::string& jsonValue) = 0;

  std::string containerName;
  // Weak: the bus holds the provider, which holds this container.
  std::weak_ptr<IEventAggregator> eventAggregator;
  PrefsDictionary dictionary;

 private:
  void Write();
  bool Finish(bool changed, bool important);
  void LogError(const std::string& message);

  bool loaded = false;
};

}  // namespace tarsa
