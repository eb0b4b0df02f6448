// Facts about the running application and device, and the global switches the game and the
// SDK set: cursor, screen, quality, target frame rate.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform the application runs as (--device phone: Android).
enum class RuntimePlatform { LinuxPlayer, LinuxEditor, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };
// The value's name ("LinuxPlayer").
std::string_view PlatformName(RuntimePlatform p);

// The device's system language. The numbering is part of the saved data of games built on the
// engine (they store it), so values never change and new ones go at the end.
// clang-format off
enum class SystemLanguage {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
  Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
  Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
  Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
  Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Hindi = 42,
  Unknown = 43,
};
// clang-format on
// The value's name ("Turkish").
std::string_view LanguageName(SystemLanguage l);
// The language of a name LanguageName gives, or nothing.
std::optional<SystemLanguage> LanguageFromName(std::string_view name);
// From a POSIX locale such as "tr_TR.UTF-8", "zh_CN", "pt_BR"; Unknown when not recognised.
SystemLanguage LanguageFromLocale(std::string_view locale);

// Free, locked to the window's centre (relative mouse motion), or kept inside the window.
enum class CursorLockMode { None, Locked, Confined };
// Shadows off, hard-edged only, or soft too.
enum class ShadowQuality { Disable, HardOnly, All };

// Engine::App(): set by the backend and the command line, read by the SDK and the game (main thread).
struct Application {
  bool isEditor = false;  // development mode (--editor)
  // The platform the application runs as.
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  // The device's language (from the locale; --language overrides).
  SystemLanguage systemLanguage = SystemLanguage::English;
  // The device's model name.
  std::string deviceModel = "Linux PC";
  // A phone or tablet (also --device phone).
  bool isMobile = false;
  int targetFrameRate = -1;  // -1: the backend's default pacing
  // The window has focus.
  bool hasFocus = true;
  // The system has suspended the application.
  bool suspended = false;
  std::string assetsPath;           // the asset folder (scenes, prefabs, Resources, StreamingAssets)
  std::string streamingAssetsPath;  // assetsPath + "/StreamingAssets", made absolute
  std::string dataPath;             // where the key/value store and other saved data live
  // Opens a URL outside the game: handed as one argument to the desktop's opener, never a shell.
  // Only http, https and mailto URLs are opened; others are refused with a warning. Headless,
  // an accepted URL is only recorded in openedUrls.
  bool openUrlsForReal = false;
  std::string urlOpener = "xdg-open";  // the program run with the URL (tests put a stand-in here)
  // Every URL OpenURL accepted, in order.
  std::vector<std::string> openedUrls;
  // See above.
  void OpenURL(const std::string& url);
  // Collects openers that have ended, without waiting (the engine calls it every frame).
  void ReapUrlOpeners();
  // Openers started and not yet collected.
  std::size_t RunningUrlOpeners() const { return urlOpenerPids_.size(); }

 private:
  std::vector<int> urlOpenerPids_;  // started and not yet collected
};

// True for the URLs OpenURL hands to the opener: http://, https:// (with a host) and mailto:,
// the scheme in any case, and no control characters.
bool IsOpenableUrl(std::string_view url);

// The mouse cursor (Engine::Cursor); the backend applies it.
struct Cursor {
  // Shown over the window.
  bool visible = true;
  // How it is held.
  CursorLockMode lockState = CursorLockMode::None;
};

// The screen the GUI draws on (Engine::Screen), in pixels; the backend keeps it current.
struct Screen {
  // Pixels.
  int width = 1280;
  // Pixels.
  int height = 720;
  // Dots per inch.
  float dpi = 96;
};

// Rendering quality switches (Engine::Quality).
struct QualitySettings {
  // Which shadows the renderer draws.
  ShadowQuality shadows = ShadowQuality::All;
  // The 3D scene's resolution as a share of the screen's along each side (0.25 to 1); the GUI
  // and UI are drawn at full resolution over it. Below 1 for devices that cannot fill every pixel.
  float renderScale = 1;
};

}  // namespace engine
