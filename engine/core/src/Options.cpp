#include "engine/Options.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

double ParseNumber(const std::string& option, const std::string& value) {
  try {
    std::size_t used = 0;
    double v = std::stod(value, &used);
    if (used == value.size() && v >= 0) return v;
  } catch (const std::exception&) {
  }
  throw std::invalid_argument(option + " needs a number of zero or more, got '" + value + "'");
}

}  // namespace

Options ParseOptions(int argc, const char* const* argv, const std::vector<OptionSpec>& gameOptions) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, inlineValue;
    bool hasInline = false;
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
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
      o.frames = static_cast<long>(ParseNumber(name, value()));
    else if (name == "--input")
      o.inputFile = value();
    else if (name == "--scene")
      o.scene = value();
    else if (name == "--language")
      o.language = value();
    else if (name == "--data-dir")
      o.dataDir = value();
    else if (name == "--assets")
      o.assetsDir = value();
    else if (name == "--screenshot")
      o.screenshot = value();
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
      for (auto& spec : gameOptions)
        if (spec.name.substr(0, spec.name.find('[')) == name) {  // "--autoplay[=idle]" is named "--autoplay"
          o.extra[name] = hasInline ? inlineValue : "";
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
    << "  --language NAME      system language to report (English, Russian, Turkish ...)\n"
    << "  --data-dir DIR       where saved data lives (default $XDG_DATA_HOME/straybullet)\n"
    << "  --assets DIR         the asset folder (default: the one the game was built with)\n"
    << "  --screenshot FILE    write the last rendered frame as PNG (desktop)\n";
  for (auto& spec : gameOptions) {
    std::string n = spec.name;
    s << "  " << n << std::string(n.size() < 21 ? 21 - n.size() : 1, ' ') << spec.help << "\n";
  }
  s << "  --help               this text\n";
  return s.str();
}

std::string DefaultDataDir(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + app;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + app;
  return "./" + app + "-data";
}

}  // namespace engine
