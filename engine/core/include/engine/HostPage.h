// The web page that hosts the game in the browser build. The game calls the page's services by
// name (an advertisement, a banner) and asks it questions (which platform it is); the page's
// answers come back later as named messages (Engine::SendMessage).
//
// Off the browser no page exists: calls are kept in order (tests read them) and a question gets
// the answer a test or tool gave with SetAnswer, or an empty text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace engine {

// The hosting page, as an engine service (Engine::GetService<HostPage>()).
class HostPage : public Service {
 public:
  // How a real page is reached (the browser backend sets it).
  struct Transport {
    // Calls the page's service `name` with `argument`.
    std::function<void(const std::string& name, const std::string& argument)> call;
    // The page's answer to `question`.
    std::function<std::string(const std::string& question)> ask;
  };

  // No page until SetTransport connects one.
  explicit HostPage(Engine&) {}

  // Connects a real page; calls and questions go to it from now on.
  void SetTransport(Transport transport) { transport_ = std::move(transport); }
  // Whether a real page is connected.
  bool Connected() const { return static_cast<bool>(transport_.call); }

  // Calls the page's service `name`. Without a page the call is only kept in Calls().
  void Call(const std::string& name, const std::string& argument = "");
  // The page's answer to `question` ("" when it has none).
  std::string Ask(const std::string& question) const;

  // Without a page: the answer Ask gives to `question`.
  void SetAnswer(const std::string& question, std::string answer) { answers_[question] = std::move(answer); }
  // Every call made so far, oldest first: service name and argument.
  const std::vector<std::pair<std::string, std::string>>& Calls() const { return calls_; }

 private:
  Transport transport_;
  std::map<std::string, std::string> answers_;
  std::vector<std::pair<std::string, std::string>> calls_;
};

}  // namespace engine
