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
#include "web/PageMessage.h"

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

// A named message from the page, each text as bytes and a length (`value` null: none): "" when
// it went through, otherwise the error's text (valid until the next call). The page copies the
// texts to the heap; they are checked here (web/PageMessage.h).
EMSCRIPTEN_KEEPALIVE const char* straybullet_send_message(const char* object, std::size_t objectSize,
                                                          const char* operation, std::size_t operationSize,
                                                          const char* value, std::size_t valueSize) {
  static std::string error;
  error = game::DeliverPageMessage(engine::Engine::CurrentOrNull(), {object, objectSize}, {operation, operationSize},
                                   {value, valueSize});
  return error.c_str();
}

// The most bytes one text of a message may have, for the page to refuse a longer one before it
// copies it.
EMSCRIPTEN_KEEPALIVE std::size_t straybullet_message_limit() { return game::kPageTextLimit; }

// What the page's tests read, as a JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* straybullet_state() {
  static std::string text;
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return "{}";
  const engine::AudioListener listener = engine->Audio().Listener();
  text = engine::Json{{"scene", engine->ActiveSceneName()},
                      {"frame", engine->Time().frameCount},
                      {"time", engine->Time().time},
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
