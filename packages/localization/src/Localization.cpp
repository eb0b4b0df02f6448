/*
 * Loads the text table and serves lookups in the current language. A lookup first passes through
 * FollowRun, which may ask the language source, then EnsureTable, which reads the file on first
 * use, and ends in Table::Get. SetLanguage changes the shared language name and has each
 * LocalizedText look its key up again. The engine's serial, kept in run_, tells whether the
 * present run already has its language.
 */
#include "localization/Localization.h"

#include "engine/Echo.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"

namespace localization {

Table Table::Load(const std::string& file) {
  engine::Json json = engine::ReadJsonFile(file);
  engine::RecordReader r(json, file);
  Table t;
  const engine::Json& langs = r.Raw("languages");
  if (!langs.is_array() || langs.empty()) r.Fail("languages", "expected a list of language names");
  for (auto& l : langs) {
    if (!l.is_string()) r.Fail("languages", "expected texts, got " + engine::EchoJson(l));
    t.languages_.push_back(l.get<std::string>());
  }
  const engine::Json& texts = r.Raw("texts");
  if (!texts.is_object()) r.Fail("texts", "expected an object of key: [texts]");
  for (auto& [key, values] : texts.items()) {
    // Table::Get indexes a row by language position, so each row must be exactly as long as the
    // language list: with three languages, a row of two texts is refused here.
    if (!values.is_array() || values.size() != t.languages_.size())
      r.Fail("texts." + key, "expected " + std::to_string(t.languages_.size()) + " texts, one per language");
    std::vector<std::string> row;
    for (auto& v : values) {
      if (!v.is_string()) r.Fail("texts." + key, "expected texts, got " + engine::EchoJson(v));
      row.push_back(v.get<std::string>());
    }
    t.texts_[key] = std::move(row);
  }
  return t;
}

bool Table::HasLanguage(const std::string& name) const {
  for (auto& l : languages_)
    if (l == name) return true;
  return false;
}

std::string Table::Get(const std::string& key, const std::string& language) const {
  auto it = texts_.find(key);
  if (it == texts_.end()) return key;
  // For "play" in "Turkish" the match is at index 2, giving "Oyna"; were that text empty, the loop
  // would run out and "Play" at index 0 be returned.
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == language && !it->second[i].empty()) return it->second[i];
  return it->second.front();
}

Localizer& Localizer::Instance() {
  static Localizer localizer;
  return localizer;
}

const Table& Localizer::EnsureTable() {
  if (!loaded_) {
    // Set before loading, so a malformed table is logged once and not read again at each lookup;
    // the table then stays empty and lookups return their keys.
    loaded_ = true;
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
      std::string file = e->AssetsPath() + "/localization/texts.json";
      try {
        table_ = Table::Load(file);
      } catch (const engine::DataError& err) {
        engine::Log::Error(std::string("localization: ") + err.what());
      }
    }
  }
  return table_;
}

void Localizer::FollowRun() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e || e->Serial() == run_) return;
  // Recorded before the source is called, so a text lookup made from inside it returns early from
  // FollowRun instead of recursing.
  run_ = e->Serial();
  if (source_) SetLanguage(source_());
}

const std::string& Localizer::Language() {
  FollowRun();
  return language_;
}

void Localizer::SetLanguage(const std::string& name) {
  // Must precede the Apply calls below: their lookups go through FollowRun, which would otherwise
  // ask the source and replace `name`.
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) run_ = e->Serial();  // this run has chosen
  const Table& t = EnsureTable();
  // An empty table has no first language to fall back to, so the name is kept unchecked.
  if (t.HasLanguage(name) || t.Languages().empty()) {
    language_ = name;
  } else {
    language_ = t.Languages().front();
    engine::Log::Warning("localization: no texts in '" + name + "', using " + language_);
  }
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    for (LocalizedText* text : e->FindComponents<LocalizedText>(true)) text->Apply();
}

std::string Localizer::Get(const std::string& key) {
  FollowRun();
  return EnsureTable().Get(key, language_);
}

// The language source stays set, so the next lookup in a running engine asks it again.
void Localizer::Reset() {
  table_ = {};
  loaded_ = false;
  language_ = "English";
  run_ = 0;
}

void LocalizedText::Apply() {
  if (auto* text = Object().GetComponent<engine::UiText>()) text->text = Localizer::Instance().Get(key);
  // A button with an empty label is left without text.
  if (auto* button = Object().GetComponent<engine::UiButton>(); button && !button->label.empty())
    button->label = Localizer::Instance().Get(key);
}

void RegisterLocalizationComponents(engine::ComponentRegistry& registry) {
  registry.Register<LocalizedText>("LocalizedText").Field("key", &LocalizedText::key);
}

}  // namespace localization
