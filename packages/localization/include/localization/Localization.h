// UI localization for the game's own texts. One table (assets/localization/texts.json) holds
// every text key in each language; LocalizedText components show the text of their key in the
// current language. SetLanguage("Russian") switches every component at once, including those on
// inactive objects and those created later.
//
// Each run (one engine's life) starts in the language its source names: the first text looked up
// in a run asks the source, unless SetLanguage chose a language in that run already. So a run that
// opens on any scene shows its texts in the display language, not only one that passes through a
// scene that sets it. Without a source a run keeps the language it inherits (English at first).
//
// Table format: {"languages": ["English", "Russian", "Turkish"],
//                "texts": {"play": ["Play", "Играть", "Oyna"], ...}}
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace localization {

// The table of every text key in each language.
class Table {
 public:
  // Throws engine::DataError naming the file and the key on a malformed table.
  static Table Load(const std::string& file);
  // The language names, in table order (the first is the fallback).
  const std::vector<std::string>& Languages() const { return languages_; }
  // Whether the table has a column for `name`.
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
  // The one localizer of the process (main thread only).
  static Localizer& Instance();
  // Sets the current language by name and updates every LocalizedText. An unknown name falls
  // back to the table's first language (English) and says so in the log.
  void SetLanguage(const std::string& name);
  // The current language's name.
  const std::string& Language();
  // The text of `key` in the current language (see Table::Get).
  std::string Get(const std::string& key);
  // Where a run's language comes from (a language name; the game asks its services). Called at
  // most once per run, when it starts looking texts up.
  void SetLanguageSource(std::function<std::string()> source) { source_ = std::move(source); }
  void Reset();  // forget the table and language (tests)

 private:
  const Table& EnsureTable();
  void FollowRun();  // a new run takes its language from the source
  Table table_;
  bool loaded_ = false;
  std::string language_ = "English";
  std::function<std::string()> source_;
  std::uint64_t run_ = 0;  // the engine whose language is set (Engine::Serial, 0: none yet)
};

// Puts the text of `key` in the current language into the UiText on the same object.
class LocalizedText : public engine::Component {
 public:
  // The table key of the text to show.
  std::string key;
  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  // Shows the key's text in the current language now.
  void Apply();
};

// Makes LocalizedText known to scene files (with its field "key").
void RegisterLocalizationComponents(engine::ComponentRegistry& registry);

}  // namespace localization
