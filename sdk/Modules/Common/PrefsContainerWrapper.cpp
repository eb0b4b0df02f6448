/*
 * Keeps one container's values in an in-memory dictionary and moves all of it to and from a single
 * JSON record, held in the engine store inside the editor and behind the provider's virtual calls
 * elsewhere. Operations load the record first if that is still to be done, and reads then answer
 * from memory. Setters end in Finish, which decides whether the record is written at once. A write
 * also publishes a request on the bus, which is how PrefsWrapper learns that a remote write is
 * due.
 */
#include "Modules/Common/PrefsContainerWrapper.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Common/PrefsKey.h"
#include "Modules/Common/SerializationTools.h"
#include "Modules/Core/ScopeEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

namespace {
// Null means "use the platform calls": it covers both a missing engine and an engine that runs
// outside the editor.
engine::Engine* EditorEngine() {
  engine::Engine* running = engine::Engine::CurrentOrNull();
  return running && running->App().isEditor ? running : nullptr;
}
}  // namespace

PrefsContainerWrapper::PrefsContainerWrapper(const std::shared_ptr<IEventAggregator>& bus, std::string name)
    : containerName(std::move(name)), eventAggregator(bus) {
  // Checked here because only a weak pointer is kept: once the bus is gone, later events and log
  // messages are skipped silently.
  if (!bus) throw MissingObjectError("PrefsContainerWrapper needs an event bus.");
}

void PrefsContainerWrapper::Load() {
  if (loaded) return;
  loaded = true;
  std::string record;
  if (engine::Engine* editor = EditorEngine())
    record = editor->Store().GetString(containerName, "");
  else
    record = ResolveCacheSavesExtern(containerName);
  dictionary = SerializationTools::DecodeJSON<PrefsDictionary>(record);
}

// Encodes the whole dictionary, so earlier unimportant changes go out with it. The record is
// stored before the request is published, so a subscriber that reads it on the event finds the new
// text.
void PrefsContainerWrapper::Write() {
  const std::string jsonValue = SerializationTools::EncodeJSON(dictionary);
  if (engine::Engine* editor = EditorEngine())
    editor->Store().SetString(containerName, jsonValue);
  else
    WriteCacheSavesExtern(containerName, jsonValue);
  if (auto bus = eventAggregator.lock()) bus->Publish(PrefsScopeEvent::writePrefsRequest);
}

// The result tells whether a write took place, not whether the value changed: a changed value with
// important false returns false and stays in memory until the next Write.
bool PrefsContainerWrapper::Finish(bool changed, bool important) {
  const bool result = changed && important;
  if (result) Write();
  return result;
}

void PrefsContainerWrapper::LogError(const std::string& message) {
  if (auto bus = eventAggregator.lock()) bus->Publish(LoggerSharedEvent::CreateError(this, message));
}

bool PrefsContainerWrapper::GetBool(const std::string& key, bool defaultValue) {
  Load();
  return DictionaryExtensions::GetBool(dictionary, key, defaultValue);
}
std::int32_t PrefsContainerWrapper::GetInt(const std::string& key, std::int32_t defaultValue) {
  Load();
  return DictionaryExtensions::GetInt(dictionary, key, defaultValue);
}
float PrefsContainerWrapper::GetFloat(const std::string& key, float defaultValue) {
  Load();
  return DictionaryExtensions::GetFloat(dictionary, key, defaultValue);
}

// Strings are held as Base64 text, so a missing key, a value of another kind and text that does
// not decode all give defaultValue, without a log entry.
std::string PrefsContainerWrapper::GetString(const std::string& key, const std::string& defaultValue) {
  Load();
  const PrefsValue* stored = dictionary.Find(key);
  const auto* text = stored ? std::get_if<std::string>(stored) : nullptr;
  if (!text) return defaultValue;
  return SerializationTools::TryDecodeBase64(*text).value_or(defaultValue);
}

// A missing key returns false quietly, while a value that is not Base64 text is also logged. The
// callback runs inside the try block, so a standard exception it throws is logged and turned into
// false just like a parse error.
bool PrefsContainerWrapper::ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) {
  Load();
  const PrefsValue* stored = dictionary.Find(key);
  if (!stored) return false;
  const auto* text = std::get_if<std::string>(stored);
  std::optional<std::string> json = text ? SerializationTools::TryDecodeBase64(*text) : std::nullopt;
  if (!json) {
    LogError("GetObject error on deserialization: The input is not a valid Base-64 string., received json value: " +
             key + ".");
    return false;
  }
  try {
    read(SerializationTools::Parse<nlohmann::json>(*json));
    return true;
  } catch (const std::exception& e) {
    LogError("GetObject error on deserialization: " + std::string(e.what()) + ", received json value: " + *json + ".");
    return false;
  }
}

// The key is checked before anything is loaded or changed, so a refused key throws and leaves the
// dictionary as it was. The other setters keep the same order.
bool PrefsContainerWrapper::SetBool(const std::string& key, bool writeValue, bool important) {
  RequireValidPrefsKey(key);
  Load();
  return Finish(DictionaryExtensions::Set(dictionary, key, writeValue), important);
}
bool PrefsContainerWrapper::SetInt(const std::string& key, std::int32_t writeValue, bool important) {
  RequireValidPrefsKey(key);
  Load();
  return Finish(DictionaryExtensions::Set(dictionary, key, writeValue), important);
}
bool PrefsContainerWrapper::SetFloat(const std::string& key, float writeValue, bool important) {
  RequireValidPrefsKey(key);
  Load();
  return Finish(DictionaryExtensions::Set(dictionary, key, writeValue), important);
}
// Stores the Base64 form that GetString decodes, for example "abc" as "YWJj". SetObjectJson uses
// the same form, so GetString on an object's key returns its JSON text.
bool PrefsContainerWrapper::SetString(const std::string& key, const std::string& writeValue, bool important) {
  RequireValidPrefsKey(key);
  Load();
  return Finish(DictionaryExtensions::Set(dictionary, key, SerializationTools::EncodeBase64(writeValue)), important);
}
bool PrefsContainerWrapper::SetObjectJson(const std::string& key, const std::string& json, bool important) {
  RequireValidPrefsKey(key);
  Load();
  return Finish(DictionaryExtensions::Set(dictionary, key, SerializationTools::EncodeBase64(json)), important);
}

void PrefsContainerWrapper::Save() {
  Load();
  Write();
}
bool PrefsContainerWrapper::HasKey(const std::string& key) {
  Load();
  return dictionary.Contains(key);
}
// Changes memory only: the stored record keeps the key until Save or an important change writes
// the dictionary. DeleteAll works the same way.
void PrefsContainerWrapper::DeleteKey(const std::string& key) {
  Load();
  dictionary.Remove(key);
}
void PrefsContainerWrapper::DeleteAll() {
  Load();
  dictionary.Clear();
}

}  // namespace tarsa
