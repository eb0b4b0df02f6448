// UI localization for the game's own texts. One table (assets/localization/texts.json) holds
// every text key in each language; LocalizedText components show the text of their key in the
// current language. SetLanguage("Russian") switches every component at once, including those on
// inactive objects and those created later.
//
// Table format: {"languages": ["English", "Russian", "Turkish"],
//                "texts": {"play": ["Play", "Играть", "Oyna"], ...}}
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace localization {

class Table {
 public:
  // Throws engine::DataError naming the file and the key on a malformed table.
  static Table Load(const std::string& file);
  const std::vector<std::string>& Languages() const { return languages_; }
  bool HasLanguage(const std::string& name) const;
  // The text of `key` in `language`; the first language's text when the language is unknown or
  // its text is empty; the key itself when the key is unknown (so a missing text shows up).
  std::string Get(const std::string& key, const std::string& language) const;

 private:
  std::vector<std::string> languages_;
  std::map<std::string, std::vector<std::string>> texts_;
};

// The current language and the table, per process. The table loads on first use from
// <assets>/localization/texts.json of the running engine.
class Localizer {
 public:
  static Localizer& Instance();
  // Sets the current language by name and updates every LocalizedText. An unknown name falls
  // back to the table's first language (English) and says so in the log.
  void SetLanguage(const std::string& name);
  const std::string& Language() const { return language_; }
  std::string Get(const std::string& key);
  void Reset();  // forget the table and language (tests)

 private:
  const Table& EnsureTable();
  Table table_;
  bool loaded_ = false;
  std::string language_ = "English";
};

// Puts the text of `key` in the current language into the UiText on the same object.
class LocalizedText : public engine::Component {
 public:
  std::string key;
  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  void Apply();
};

void RegisterLocalizationComponents(engine::ComponentRegistry& registry);

}  // namespace localization
