/*
 * Parses the localization record and answers lookups of fonts and texts by language. One table,
 * kFields, pairs each JSON field name with its LocalizationText member; the reader walks it to
 * fill a text, and lookups index it by the language's number. Fonts and Table are each optional in
 * the record, and one that is absent leaves its part of the result empty.
 */
#include "Modules/Core/Localization.h"

#include "Modules/Core/SettingsReader.h"

namespace tarsa {

namespace {

// The language fields in table order, shared by lookups and the reader.
constexpr std::pair<const char*, std::string LocalizationText::*> kFields[] = {
    {"englishValue", &LocalizationText::englishValue},
    {"russianValue", &LocalizationText::russianValue},
    {"japaneseValue", &LocalizationText::japaneseValue},
    {"chineseValue", &LocalizationText::chineseValue},
    {"turkishValue", &LocalizationText::turkishValue},
    {"hindiValue", &LocalizationText::hindiValue},
    {"koreanValue", &LocalizationText::koreanValue},
    {"portuguese", &LocalizationText::portuguese},
    {"indonesian", &LocalizationText::indonesian},
    {"german", &LocalizationText::german},
    {"spanish", &LocalizationText::spanish},
    {"italian", &LocalizationText::italian},
    {"ukrainian", &LocalizationText::ukrainian},
    {"polish", &LocalizationText::polish},
    {"french", &LocalizationText::french},
};
// Compares only the counts. The order must match LanguageType's numbers by hand, because two
// swapped rows would still compile and return the wrong language.
static_assert(std::size(kFields) == std::size(kNamesOfLanguageType), "one text field per language");

}  // namespace

const std::string& LocalizationFonts::GetFontFromLanguage(LanguageType language) const {
  switch (language) {
    case LanguageType::Japanese:
      return japaneseFont;
    case LanguageType::Chinese:
      return chineseFont;
    case LanguageType::Korean:
      return koreanFont;
    default:
      return baseFont;
  }
}

const std::string& LocalizationText::GetStringFromLanguage(LanguageType language) const {
  const auto index = static_cast<std::int32_t>(language);
  // Row 0 is English, so 0 and negative numbers share this exit with those past the end. With 15
  // rows, 2 yields japaneseValue, 14 yields french and 15 falls back to englishValue.
  if (index < 1 || index >= static_cast<std::int32_t>(std::size(kFields))) return englishValue;
  return this->*kFields[index].second;
}

const LocalizationText* LocalizationTable::operator[](std::string_view key) const {
  // A linear scan in record order, so the first of duplicate keys wins. The returned pointer
  // refers into Texts and is invalid once the vector reallocates.
  for (const LocalizationText& text : Texts)
    if (text.Key == key) return &text;
  return nullptr;
}

std::string LocalizationTable::Get(std::string_view key, LanguageType language) const {
  const LocalizationText* text = (*this)[key];
  // A missing key and an empty translation both come back as an empty string; use operator[] to
  // tell them apart.
  return text ? text->GetStringFromLanguage(language) : std::string();
}

std::shared_ptr<Localization> Localization::FromJson(const engine::Json& data, const std::string& file) {
  SettingsReader r(data, file);
  auto localization = std::make_shared<Localization>();
  if (const engine::Json* fonts = r.Find("Fonts")) {
    SettingsReader f = r.Child("Fonts", *fonts);
    f.Read("baseFont", localization->Fonts.baseFont);
    f.Read("japaneseFont", localization->Fonts.japaneseFont);
    f.Read("chineseFont", localization->Fonts.chineseFont);
    f.Read("koreanFont", localization->Fonts.koreanFont);
    f.RejectUnknownFields();
  }
  if (const engine::Json* table = r.Find("Table")) {
    SettingsReader t = r.Child("Table", *table);
    if (const engine::Json* texts = t.Find("Texts")) {
      if (!texts->is_array()) t.Fail("Texts", "expected a list of texts, got " + engine::EchoJson(*texts));
      for (std::size_t i = 0; i < texts->size(); ++i) {
        SettingsReader item = t.Item("Texts", i, (*texts)[i]);
        // This reference is good for the current pass only, as the next emplace_back may move the
        // elements.
        LocalizationText& text = localization->Table.Texts.emplace_back();
        item.Read("Key", text.Key);
        // A language added to kFields is read here without further changes.
        for (const auto& [name, field] : kFields) item.Read(name, text.*field);
        item.RejectUnknownFields();
      }
    }
    t.RejectUnknownFields();
  }
  r.RejectUnknownFields();
  return localization;
}

std::shared_ptr<Localization> Localization::Load(engine::Resources& resources, const std::string& path) {
  const engine::Record* record = resources.Load(path);
  if (!record) return nullptr;
  return FromJson(record->data, record->file);
}

}  // namespace tarsa
