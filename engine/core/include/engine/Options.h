// Command-line options of the engine's run modes. Unknown options are an error, except those a
// game declares for itself (kept in `extra`, e.g. "--autoplay" or "--autoplay=idle").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"

namespace engine {

// What the run emulates: a desktop window or an Android phone (--device).
enum class DeviceKind { Desktop, Phone };

// What the command line asked for.
struct Options {
  // --headless: no window, virtual clock.
  bool headless = false;
  std::optional<double> seconds;  // stop after this much real (virtual) time
  std::optional<long> frames;     // stop after this many frames
  std::string inputFile;          // scripted input (headless)
  std::string scene;              // start scene instead of the default
  bool editor = false;            // development mode
  std::string language;           // overrides the system language ("Turkish"); a LanguageName
  std::string dataDir;            // overrides the data folder
  // --device phone|desktop.
  DeviceKind device = DeviceKind::Desktop;
  std::string screenshot;  // write the last frame as PNG
  std::string assetsDir;   // overrides the asset folder
  // --help.
  bool help = false;
  std::map<std::string, std::string> extra;  // game options: name -> value ("" when bare)
};

// An option a game declares for itself.
struct OptionSpec {
  // "--autoplay", "--autoplay[=idle]" (a value only inline), "--jobs N" (a value, as --frames takes)
  std::string name;
  std::string help;  // one line for --help
};

// Throws std::invalid_argument naming the bad option or value (also a --language that is no
// LanguageName).
Options ParseOptions(int argc, const char* const* argv, const std::vector<OptionSpec>& gameOptions = {});
// The --help text: usage, the summary, the engine's options and the game's.
std::string OptionsHelp(const std::string& program, const std::string& summary,
                        const std::vector<OptionSpec>& gameOptions = {});
// The data folder: --data-dir, else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>.
std::string DefaultDataDir(const std::string& app);
// The device's language from the locale: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty; English when none is, or when it names no language the engine knows ("C").
SystemLanguage SystemLanguageFromLocale();
// The system language of a run: --language when given, else SystemLanguageFromLocale(). Both
// backends that CreateBackend makes put it into Application::systemLanguage when attached, so a
// game gets it without code of its own.
SystemLanguage SystemLanguageOf(const Options& options);

}  // namespace engine
