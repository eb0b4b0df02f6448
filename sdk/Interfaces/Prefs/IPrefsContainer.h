// IPrefsContainer: one named key/value container of saved preferences.
//
// [SECTION] Contract
// - Reads return the stored value converted to the kind asked for, or `defaultValue` when the
//   key is absent or the stored value cannot be read as that kind. Reading never writes.
// - Writes change the in-memory map at once. With `important` set, a changed value makes the
//   whole container go to storage before the call returns, and the call returns true. Every
//   other case returns false: the result means "changed and written", not just "changed".
// - Floats within 1e-6 of the stored value count as unchanged.
// - DeleteKey and DeleteAll only change memory; storage follows with the next write.
// - No operation throws for stored data it does not understand: the caller gets its default.
// - Keys are UTF-8 text. A write under a key that is not throws std::invalid_argument and
//   changes nothing (the record could not keep such a key apart from another one).
//
// GetObject and SetObject are templates over any type the JSON writer knows (an enumeration is
// written as its integer); they reach the container through the two object hooks below. Code
// that calls them includes <nlohmann/json.hpp>; this header only declares the JSON type.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tarsa {

class IPrefsContainer {
 public:
  virtual ~IPrefsContainer() = default;

  // [SECTION] Typed values
  // The value of `key` as a boolean, or `defaultValue`.
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  // Stores a boolean; true only when it changed and `important` wrote the container.
  virtual bool SetBool(const std::string& key, bool writeValue, bool important) = 0;
  // The value of `key` as a 32-bit integer, or `defaultValue`.
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
  // Stores an integer; true only when it changed and `important` wrote the container.
  virtual bool SetInt(const std::string& key, std::int32_t writeValue, bool important) = 0;
  // The value of `key` as a float, or `defaultValue`.
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  // Stores a float (within 1e-6 of the stored value counts as unchanged); true only when it changed and `important`
  // wrote the container.
  virtual bool SetFloat(const std::string& key, float writeValue, bool important) = 0;
  // The text of `key`, or `defaultValue` (also for a value that is not a text this container wrote).
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  // Stores a text (Base64 inside the record); true only when it changed and `important` wrote the container.
  virtual bool SetString(const std::string& key, const std::string& writeValue, bool important) = 0;

  // The stored object of `key` parsed as T, or `defaultValue` when the key is absent or its
  // text does not decode to a T.
  template <class T>
  T GetObject(const std::string& key, T defaultValue) {
    using Json = typename JsonFor<T>::type;
    T result = defaultValue;
    ReadObject(key, [&result](const Json& parsed) { result = parsed.template get<T>(); });
    return result;
  }
  // Stores `writeValue` as its compact JSON text (then encoded like a string).
  template <class T>
  bool SetObject(const std::string& key, const T& writeValue, bool important) {
    // Invalid UTF-8 in a text member becomes U+FFFD instead of failing the whole write.
    using Json = typename JsonFor<T>::type;
    const std::string json = Json(writeValue).dump(-1, ' ', false, Json::error_handler_t::replace);
    return SetObjectJson(key, json, important);
  }

  // [SECTION] Whole container
  // Writes the whole container to storage unconditionally.
  virtual void Save() = 0;
  // Whether `key` holds a value of any kind.
  virtual bool HasKey(const std::string& key) = 0;
  // Removes `key` from memory; storage follows with the next write.
  virtual void DeleteKey(const std::string& key) = 0;
  // Empties the container in memory; storage follows with the next write.
  virtual void DeleteAll() = 0;

  // [SECTION] Object hooks (used by GetObject and SetObject)
  // Decodes the stored object of `key` and hands the parsed JSON to `read`. False, with `read`
  // not called or its failure swallowed, when the key is absent or the text does not decode,
  // parse or convert.
  virtual bool ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) = 0;
  // Stores an already serialised object text under `key`, like SetString does with a text.
  virtual bool SetObjectJson(const std::string& key, const std::string& json, bool important) = 0;

 private:
  // nlohmann::json named through T: the templates above are then only looked into where they
  // are used, so including this header does not need the JSON library's full header.
  template <class T>
  struct JsonFor {
    using type = nlohmann::json;
  };
};

}  // namespace tarsa
