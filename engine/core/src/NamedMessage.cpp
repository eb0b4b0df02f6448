// Engine::SendMessage: an operation of a component called by object name, operation name and
// one text, the way a hosting web page reaches the game.
#include <stdexcept>

#include "engine/Echo.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Resources.h"

namespace engine {

void Engine::SendMessage(std::string_view objectName, const std::string& operation,
                         const std::optional<std::string>& value) {
  GameObject* object = Find(objectName);
  if (!object) throw std::invalid_argument("SendMessage: no scene object named '" + EchoText(objectName) + "'");
  const Json argument = value ? Json(*value) : Json();
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  for (auto& c : object->Components()) {
    if (c->Destroyed()) continue;
    const ComponentType* type = registry.TypeOf(*c);
    if (!type) continue;
    auto m = type->methods.find(operation);
    if (m == type->methods.end()) continue;
    m->second(*c, argument);
    return;
  }
  throw std::invalid_argument("SendMessage: no component of '" + EchoText(objectName) + "' has an operation '" +
                              EchoText(operation) + "'");
}

}  // namespace engine
