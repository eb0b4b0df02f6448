/*
 * Records each outgoing call, then forwards it if a transport is set.
 */
#include "engine/HostPage.h"

namespace engine {

void HostPage::Call(const std::string& name, const std::string& argument) {
  calls_.emplace_back(name, argument);
  if (transport_.call) transport_.call(name, argument);
}

std::string HostPage::Ask(const std::string& question) const {
  if (transport_.ask) return transport_.ask(question);
  // Stored answers serve when no ask handler exists; unknown questions give "".
  auto it = answers_.find(question);
  return it == answers_.end() ? std::string() : it->second;
}

}  // namespace engine
