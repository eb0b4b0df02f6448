/*
 * Turns the command line into an Options value and supplies the defaults that come from the
 * environment: the folder for saved data and the system language. ParseOptions goes through the
 * arguments from left to right, and the small Parse helpers check each value, so bad input ends in
 * std::invalid_argument with a message that names the option. A game adds its own options as
 * specs, which ParseOptions matches by name and OptionsHelp prints beside the built-in ones. The
 * environment is read when the default functions are called, not while parsing.
 */
#include "engine/Options.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/NumberText.h"

namespace engine {
namespace {

// Read alike in every locale (std::stod would take "0,5" in some and not "0.5"). Finite only:
// "inf" bounds no run.
double ParseNumber(const std::string& option, const std::string& value) {
  if (const std::optional<double> v = ParseDouble(value); v && std::isfinite(*v) && *v >= 0) return *v;
  throw std::invalid_argument(option + " needs a number of zero or more, got '" + value + "'");
}

// A whole number of zero or more that a long holds ("1e300" converts to none).
long ParseCount(const std::string& option, const std::string& value) {
  const std::optional<double> v = ParseDouble(value);
  // 2^62 is exact in a double and far beyond any run; the floor test refuses "2.5".
  if (v && std::isfinite(*v) && *v >= 0 && *v == std::floor(*v) && *v <= 0x1p62) return static_cast<long>(*v);
  throw std::invalid_argument(option + " needs a whole number of zero or more, got '" + value + "'");
}

// A file or folder name: an empty one would quietly mean the default or the current folder.
std::string ParseName(const std::string& option, const std::string& value) {
  if (value.empty()) throw std::invalid_argument(option + " needs a name, got ''");
  return value;
}

}  // namespace

// Built-in names are tested before the game's specs, so a spec that reuses a built-in name is
// never reached. An option given twice keeps its last value.
Options ParseOptions(int argc, const char* const* argv, const std::vector<OptionSpec>& gameOptions) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, inlineValue;
    bool hasInline = false;
    // The split is at the first '=', so "--input=a=b.json" gives the name "--input" and the value
    // "a=b.json". hasInline keeps "--scene=" (an empty value, refused by ParseName) apart from
    // "--scene" (the value is the next argument).
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    // The separate form moves i past the value, so the outer loop doesn't read it as an option.
    // Call this once at most for each option: a second call would take another argument.
    auto value = [&]() -> std::string {
      if (hasInline) return inlineValue;
      if (i + 1 >= argc) throw std::invalid_argument(name + " needs a value");
      return argv[++i];
    };
    if (name == "--headless")
      o.headless = true;
    else if (name == "--editor")
      o.editor = true;
    else if (name == "--help" || name == "-h")
      o.help = true;
    else if (name == "--seconds")
      o.seconds = ParseNumber(name, value());
    else if (name == "--frames")
      o.frames = ParseCount(name, value());
    else if (name == "--input")
      o.inputFile = ParseName(name, value());
    else if (name == "--scene")
      o.scene = ParseName(name, value());
    else if (name == "--language") {
      o.language = ParseName(name, value());
      // The name is checked here to stop a typo at start-up; the text itself is stored, and
      // SystemLanguageOf converts it later.
      if (!LanguageFromName(o.language))
        throw std::invalid_argument("--language: unknown language '" + o.language +
                                    "' (a name such as English, Russian, Turkish, ChineseSimplified)");
    } else if (name == "--data-dir")
      o.dataDir = ParseName(name, value());
    else if (name == "--assets")
      o.assetsDir = ParseName(name, value());
    else if (name == "--screenshot")
      o.screenshot = ParseName(name, value());
    else if (name == "--device") {
      std::string d = value();
      if (d == "phone")
        o.device = DeviceKind::Phone;
      else if (d == "desktop")
        o.device = DeviceKind::Desktop;
      else
        throw std::invalid_argument("--device must be phone or desktop, got '" + d + "'");
    } else {
      bool known = false;
      // The loop goes on after a match, so spec names have to differ, or value() could run twice.
      for (auto& spec : gameOptions)
        // "--autoplay[=idle]" is named "--autoplay"; "--jobs N" takes its value as --frames does.
        if (spec.name.substr(0, spec.name.find_first_of("[ ")) == name) {
          // A blank in the spec's name marks a required value: "--jobs 4" stores "4" under
          // "--jobs". Without one the value is optional and only read inline: "--autoplay=idle"
          // stores "idle", a bare "--autoplay" an empty text.
          const bool separateValue = spec.name.find(' ') != std::string::npos;
          o.extra[name] = separateValue ? value() : hasInline ? inlineValue : "";
          known = true;
        }
      if (!known) throw std::invalid_argument("unknown option '" + arg + "' (see --help)");
    }
  }
  return o;
}

std::string OptionsHelp(const std::string& program, const std::string& summary,
                        const std::vector<OptionSpec>& gameOptions) {
  std::ostringstream s;
  s << "Usage: " << program << " [options]\n"
    << summary << "\n\nOptions:\n"
    << "  --headless           no window: virtual clock at 60 frames per second, as fast as the CPU goes\n"
    << "  --seconds S          stop after S seconds (virtual seconds when headless)\n"
    << "  --frames N           stop after N frames\n"
    << "  --input FILE         replay scripted input from a JSON file (headless)\n"
    << "  --scene NAME         start in scene NAME instead of the start-up scene\n"
    << "  --editor             development mode\n"
    << "  --device KIND        desktop (default) or phone: a portrait Android phone emulation\n"
    << "  --language NAME      system language to report (English, Russian, Turkish ...);\n"
    << "                       default: the locale's (LC_ALL, LC_MESSAGES, LANG), else English\n"
    << "  --data-dir DIR       where saved data lives (default $XDG_DATA_HOME/" << program << ")\n"
    << "  --assets DIR         the asset folder (default: the one the game was built with)\n"
    << "  --screenshot FILE    write the last rendered frame as PNG (desktop)\n";
  for (auto& spec : gameOptions) {
    std::string n = spec.name;
    // Pads names to 21 characters, which lines the help up with the fixed text above:
    // "--autoplay[=idle]" has 17 and gets 4 blanks. The size test comes first because the unsigned
    // subtraction would wrap for longer names, which get one blank.
    s << "  " << n << std::string(n.size() < 21 ? 21 - n.size() : 1, ' ') << spec.help << "\n";
  }
  s << "  --help               this text\n";
  return s.str();
}

// An empty variable counts as unset. With only HOME=/home/me, the app "demo" gets
// /home/me/.local/share/demo. This builds the path and creates nothing.
std::string DefaultDataDir(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + app;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + app;
  return "./" + app + "-data";
}

SystemLanguage SystemLanguageFromLocale() {
  // POSIX precedence for messages: LC_ALL over LC_MESSAGES over LANG; an empty one is unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) {
      // The first variable that is set decides, even when its language is not recognised: the
      // result is then English, and the later variables are not asked.
      const SystemLanguage language = LanguageFromLocale(value);
      return language == SystemLanguage::Unknown ? SystemLanguage::English : language;
    }
  return SystemLanguage::English;
}

SystemLanguage SystemLanguageOf(const Options& options) {
  if (!options.language.empty())
    if (auto named = LanguageFromName(options.language)) return *named;
  return SystemLanguageFromLocale();
}

}  // namespace engine
