/*
 * Holds the entries in an in-memory dictionary and stores the whole of it as one JSON text.
 * Setters check the key, change the dictionary and pass the outcome to Finish, which decides
 * whether to write. Texts and objects are Base64-encoded on the way in and decoded on the way out,
 * while bools and numbers go in directly.
 */
#include "Modules/Engine/EnginePrefsContainer.h"

#include <engine/Engine.h>

#include "Modules/Common/PrefsKey.h"
#include "Modules/Common/SerializationTools.h"

namespace tarsa {

EnginePrefsContainer::EnginePrefsContainer(std::string name) : containerName(std::move(name)) { Load(); }

void EnginePrefsContainer::Load() {
  const std::string record = engine::Engine::Current().Store().GetString(containerName, "");
  dictionary = SerializationTools::DecodeJSON<PrefsDictionary>(record);
}

void EnginePrefsContainer::Write() {
  // Replaces the whole record, so any write also carries along earlier changes that were not
  // important.
  engine::Engine::Current().Store().SetString(containerName, SerializationTools::EncodeJSON(dictionary));
}

// The result tells whether a write was made, not whether the value changed: a changed but
// unimportant value returns false although the dictionary already holds it. An important call that
// changed nothing does not write either.
bool EnginePrefsContainer::Finish(bool changed, bool important) {
  const bool result = changed && important;
  if (result) Write();
  return result;
}

bool EnginePrefsContainer::GetBool(const std::string& key, bool defaultValue) {
  return DictionaryExtensions::GetBool(dictionary, key, defaultValue);
}
std::int32_t EnginePrefsContainer::GetInt(const std::string& key, std::int32_t defaultValue) {
  return DictionaryExtensions::GetInt(dictionary, key, defaultValue);
}
float EnginePrefsContainer::GetFloat(const std::string& key, float defaultValue) {
  return DictionaryExtensions::GetFloat(dictionary, key, defaultValue);
}

std::string EnginePrefsContainer::GetString(const std::string& key, const std::string& defaultValue) {
  const PrefsValue* stored = dictionary.Find(key);
  if (!stored) return defaultValue;
  // A value of another kind, or a text that is not Base64, is not a text this container wrote.
  const auto* text = std::get_if<std::string>(stored);
  if (!text) return defaultValue;
  return SerializationTools::TryDecodeBase64(*text).value_or(defaultValue);
}

bool EnginePrefsContainer::ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) {
  const PrefsValue* stored = dictionary.Find(key);
  // A missing key and a value of another kind both end up as a null pointer, so one test covers
  // them.
  const auto* text = stored ? std::get_if<std::string>(stored) : nullptr;
  if (!text) return false;
  std::optional<std::string> json = SerializationTools::TryDecodeBase64(*text);
  if (!json) return false;
  try {
    // The callback runs inside the try, so a standard exception it throws also becomes false. By
    // then it may have filled part of its target.
    read(SerializationTools::Parse<nlohmann::json>(*json));
    return true;
  } catch (const std::exception&) {
    return false;  // not JSON, or JSON of another type: the caller keeps its default
  }
}

bool EnginePrefsContainer::SetBool(const std::string& key, bool writeValue, bool important) {
  // Checked before the dictionary is touched, so a refused key changes nothing. The getters make
  // no such check.
  RequireValidPrefsKey(key);
  return Finish(DictionaryExtensions::Set(dictionary, key, writeValue), important);
}
bool EnginePrefsContainer::SetInt(const std::string& key, std::int32_t writeValue, bool important) {
  RequireValidPrefsKey(key);
  return Finish(DictionaryExtensions::Set(dictionary, key, writeValue), important);
}
bool EnginePrefsContainer::SetFloat(const std::string& key, float writeValue, bool important) {
  RequireValidPrefsKey(key);
  return Finish(DictionaryExtensions::Set(dictionary, key, writeValue), important);
}
bool EnginePrefsContainer::SetString(const std::string& key, const std::string& writeValue, bool important) {
  RequireValidPrefsKey(key);
  // Must stay paired with the decoding in GetString, which returns the default for text that is
  // not Base64.
  return Finish(DictionaryExtensions::Set(dictionary, key, SerializationTools::EncodeBase64(writeValue)), important);
}
bool EnginePrefsContainer::SetObjectJson(const std::string& key, const std::string& json, bool important) {
  RequireValidPrefsKey(key);
  // The JSON is stored as given, without parsing; malformed text shows up only later, when
  // ReadObject returns false. The form is the same as SetString's, so GetString on this key
  // returns the raw JSON.
  return Finish(DictionaryExtensions::Set(dictionary, key, SerializationTools::EncodeBase64(json)), important);
}

// Writes even if nothing has changed since the last write.
void EnginePrefsContainer::Save() { Write(); }
bool EnginePrefsContainer::HasKey(const std::string& key) { return dictionary.Contains(key); }
// Deletions bypass Finish, so a removed key stays in the stored record until Save or the next
// important change. The same holds for DeleteAll.
void EnginePrefsContainer::DeleteKey(const std::string& key) { dictionary.Remove(key); }
void EnginePrefsContainer::DeleteAll() { dictionary.Clear(); }

}  // namespace tarsa
