// Localization: the overlay's texts per key and language, and the fonts of the scripts that
// need their own. Loaded from the resource record "TarsaSDK/Localization":
//
//   {"kind": "Localization",
//    "Fonts": {"baseFont": "...", "japaneseFont": "...", "chineseFont": "...", "koreanFont": "..."},
//    "Table": {"Texts": [{"Key": "Close", "englishValue": "Close", "russianValue": "...", ...}]}}
//
// Font values are names the GUI backend resolves ("" or "DejaVu Sans" = the base font, or a
// font file). Lookups by key are exact and case-sensitive; the first text with a key wins.
#pragma once

#include <engine/Data.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Interfaces/Language/LanguageType.h"

namespace engine {
class Resources;
}  // namespace engine

namespace tarsa {

struct LocalizationFonts {
  std::string baseFont;
  std::string japaneseFont;
  std::string chineseFont;
  std::string koreanFont;

  // Japanese, Chinese and Korean have their own font; every other value the base font.
  const std::string& GetFontFromLanguage(LanguageType language) const;
  const std::string& operator[](LanguageType language) const { return GetFontFromLanguage(language); }
};

// The texts of one key, one field per language in the language table's order.
struct LocalizationText {
  std::string Key;
  std::string englishValue;
  std::string russianValue;
  std::string japaneseValue;
  std::string chineseValue;
  std::string turkishValue;
  std::string hindiValue;
  std::string koreanValue;
  std::string portuguese;
  std::string indonesian;
  std::string german;
  std::string spanish;
  std::string italian;
  std::string ukrainian;
  std::string polish;
  std::string french;

  // The field of `language`; English for English and for any number outside the table. An
  // empty field is returned as it is (no fallback to English).
  const std::string& GetStringFromLanguage(LanguageType language) const;
  const std::string& operator[](LanguageType language) const { return GetStringFromLanguage(language); }
};

class LocalizationTable {
 public:
  std::vector<LocalizationText> Texts;

  // The first text whose Key is `key`, or null.
  const LocalizationText* operator[](std::string_view key) const;
  // The text of `key` in `language`; "" when no text has the key.
  std::string Get(std::string_view key, LanguageType language) const;
};

class Localization {
 public:
  LocalizationFonts Fonts;
  LocalizationTable Table;

  // Throws engine::DataError naming `file` and the field (unknown fields included).
  static std::shared_ptr<Localization> FromJson(const engine::Json& data, const std::string& file);
  // The record at `path`, or null when there is none; throws DataError when it is malformed.
  static std::shared_ptr<Localization> Load(engine::Resources& resources, const std::string& path);
};

}  // namespace tarsa
