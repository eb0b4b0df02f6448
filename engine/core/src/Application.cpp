#include "engine/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <array>
#include <cctype>
#include <cerrno>
#include <utility>

#include "engine/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {
namespace {
#ifdef __EMSCRIPTEN__
// The browser build has no opener program: the page opens the URL in a new tab.
EM_JS(int, PageOpenUrl, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  } catch (e) {
    return 0;
  }
});
#endif
// Name tables, a few entries to a row.
// clang-format off
constexpr std::pair<RuntimePlatform, std::string_view> kPlatforms[] = {
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},   {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"}, {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::Android, "Android"},           {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
};

constexpr std::pair<SystemLanguage, std::string_view> kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans"}, {SystemLanguage::Arabic, "Arabic"}, {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"}, {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"}, {SystemLanguage::Chinese, "Chinese"}, {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"}, {SystemLanguage::Dutch, "Dutch"}, {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"}, {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"}, {SystemLanguage::French, "French"}, {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"}, {SystemLanguage::Hebrew, "Hebrew"}, {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"}, {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"}, {SystemLanguage::Japanese, "Japanese"}, {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"}, {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"}, {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"}, {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"}, {SystemLanguage::Slovenian, "Slovenian"}, {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"}, {SystemLanguage::Thai, "Thai"}, {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"}, {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"}, {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Unknown, "Unknown"},
};

// ISO 639-1 codes of the languages above.
constexpr std::pair<std::string_view, SystemLanguage> kLocaleCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian}, {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"hi", SystemLanguage::Hindi},
};
// clang-format on
}  // namespace

std::string_view PlatformName(RuntimePlatform p) {
  for (auto& [v, n] : kPlatforms)
    if (v == p) return n;
  return "Unknown";
}

std::string_view LanguageName(SystemLanguage l) {
  for (auto& [v, n] : kLanguages)
    if (v == l) return n;
  return "Unknown";
}

std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
  for (auto& [v, n] : kLanguages)
    if (n == name) return v;
  return std::nullopt;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::Unknown;
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "zh") {
    // zh_CN / zh_SG are simplified script; zh_TW / zh_HK traditional; bare zh is plain Chinese.
    std::string_view rest = locale.substr(2);
    if (rest.starts_with("_CN") || rest.starts_with("_SG")) return SystemLanguage::ChineseSimplified;
    if (rest.starts_with("_TW") || rest.starts_with("_HK") || rest.starts_with("_MO"))
      return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
  }
  for (auto& [c, l] : kLocaleCodes)
    if (c == code) return l;
  return SystemLanguage::Unknown;
}

bool IsOpenableUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
  return false;
}

void Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    std::string shown = url.substr(0, 200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    Log::Warning("not opening '" + shown + "': only http, https and mailto URLs are opened");
    return;
  }
  openedUrls.push_back(url);
  if (!openUrlsForReal) return;
#ifdef __EMSCRIPTEN__
  // A browser may hold a tab opened outside a click back as a pop-up; it says so itself.
  if (!PageOpenUrl(url.c_str())) Log::Warning("cannot open a URL: the page refused to open it");
#else
  ReapUrlOpeners();
  // The URL is one argument of the opener: nothing in it is read by a shell. xdg-open takes no
  // end-of-options marker (it refuses "--" as an unknown option), so what keeps the URL from
  // being read as an option is the check above: it starts with its scheme, never with '-'.
  const char* argv[] = {urlOpener.c_str(), url.c_str(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, urlOpener.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Log::Warning("cannot open a URL: " + urlOpener + " is not available");
    return;
  }
  // The opener may run for as long as the browser it started: it is collected on a later
  // frame, never waited for.
  urlOpenerPids_.push_back(pid);
#endif
}

void Application::ReapUrlOpeners() {
#ifndef __EMSCRIPTEN__
  std::erase_if(urlOpenerPids_, [](int pid) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);  // ended, or not ours to collect any more
  });
#endif
}

}  // namespace engine
