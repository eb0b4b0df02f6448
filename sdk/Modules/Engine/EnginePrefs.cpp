/*
 * Hands out preference containers by key and keeps each one it creates in a map. The typed
 * operations forward to the default container, which is looked up on each call, so even that one
 * is not loaded until something first uses it.
 */
#include "Modules/Engine/EnginePrefs.h"

#include "Modules/Engine/EnginePrefsContainer.h"

namespace tarsa {

// The returned reference stays valid for the provider's lifetime: no entry is ever erased, and
// adding others does not move the container behind its unique_ptr. Asking twice for a key gives
// the same object, so changes not yet written are visible to every holder.
IPrefsContainer& EnginePrefs::Item(const std::string& containerKey) {
  auto it = containers.find(containerKey);
  // Looked up first because building a container reads the store; a known key must not trigger
  // that again.
  if (it == containers.end())
    it = containers.emplace(containerKey, std::make_unique<EnginePrefsContainer>(containerKey)).first;
  return *it->second;
}

bool EnginePrefs::GetBool(const std::string& key, bool defaultValue) { return Default().GetBool(key, defaultValue); }
bool EnginePrefs::SetBool(const std::string& key, bool writeValue, bool important) {
  return Default().SetBool(key, writeValue, important);
}
std::int32_t EnginePrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  return Default().GetInt(key, defaultValue);
}
bool EnginePrefs::SetInt(const std::string& key, std::int32_t writeValue, bool important) {
  return Default().SetInt(key, writeValue, important);
}
float EnginePrefs::GetFloat(const std::string& key, float defaultValue) {
  return Default().GetFloat(key, defaultValue);
}
bool EnginePrefs::SetFloat(const std::string& key, float writeValue, bool important) {
  return Default().SetFloat(key, writeValue, important);
}
std::string EnginePrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Default().GetString(key, defaultValue);
}
bool EnginePrefs::SetString(const std::string& key, const std::string& writeValue, bool important) {
  return Default().SetString(key, writeValue, important);
}
// Writes the default container only. Another container needs Save called on the reference that
// Item returned for it.
void EnginePrefs::Save() { Default().Save(); }
bool EnginePrefs::HasKey(const std::string& key) { return Default().HasKey(key); }
void EnginePrefs::DeleteKey(const std::string& key) { Default().DeleteKey(key); }
// Clears the default container alone; the others keep their entries.
void EnginePrefs::DeleteAll() { Default().DeleteAll(); }
bool EnginePrefs::ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) {
  return Default().ReadObject(key, read);
}
bool EnginePrefs::SetObjectJson(const std::string& key, const std::string& json, bool important) {
  return Default().SetObjectJson(key, json, important);
}

}  // namespace tarsa
