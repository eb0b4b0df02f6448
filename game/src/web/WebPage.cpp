#include "web/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/HostPage.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

// The EM_JS bodies are JavaScript, which the formatter would mangle (=== split in two).
// clang-format off
EM_JS(void, PageCall, (const char* name, const char* argument), {
  var page = Module.hostPage;
  var service = UTF8ToString(name);
  if (!page || typeof page.call !== "function") {
    console.warn("the page offers no services; " + service + " is not shown");
    return;
  }
  page.call(service, UTF8ToString(argument));
});
// clang-format on

// A new UTF-8 copy of the page's answer (free it).
// clang-format off
EM_JS(char*, PageAsk, (const char* question), {
  var page = Module.hostPage;
  var answer = page && typeof page.ask === "function" ? page.ask(UTF8ToString(question)) : "";
  var text = answer == null ? "" : String(answer);
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// clang-format on

}  // namespace

namespace game {

void ConnectWebPage(engine::Engine& engine) {
  engine.GetService<engine::HostPage>().SetTransport({
      [](const std::string& name, const std::string& argument) { PageCall(name.c_str(), argument.c_str()); },
      [](const std::string& question) {
        std::unique_ptr<char, decltype(&std::free)> answer(PageAsk(question.c_str()), &std::free);
        return std::string(answer ? answer.get() : "");
      },
  });
}

}  // namespace game

extern "C" {

// A named message from the page: "" when it went through, otherwise the error's text (valid
// until the next call).
EMSCRIPTEN_KEEPALIVE const char* straybullet_send_message(const char* object, const char* operation,
                                                          const char* value) {
  static std::string error;
  error.clear();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  try {
    if (!engine) throw std::logic_error("the game is not running");
    if (!object || !operation) throw std::invalid_argument("SendMessage needs an object name and an operation");
    engine->SendMessage(object, operation, value ? std::optional<std::string>(value) : std::nullopt);
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = "SendMessage failed";
  }
  return error.c_str();
}

// What the page's tests read, as a JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* straybullet_state() {
  static std::string text;
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return "{}";
  const engine::AudioListener listener = engine->Audio().Listener();
  text = engine::Json{{"scene", engine->ActiveSceneName()},
                      {"frame", engine->Time().frameCount},
                      {"timeScale", engine->TimeScale()},
                      {"listenerPaused", listener.pause},
                      {"listenerVolume", listener.volume}}
             .dump();
  return text.c_str();
}

}  // extern "C"

#else

namespace game {

void ConnectWebPage(engine::Engine&) {}

}  // namespace game

#endif  // __EMSCRIPTEN__
