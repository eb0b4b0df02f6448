// Builds objects from scene and template files. Everything is staged first (objects exist but
// get no callbacks and are in no list); only a scene that built without error replaces the
// current one, so a bad file never leaves a half-loaded scene behind.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"

namespace engine {

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  struct Staged {
    std::vector<std::unique_ptr<GameObject>> objects;  // parents before children, file order
  };
  // Throws DataError naming file, object and field. `file` is used in messages.
  Staged BuildScene(const Json& scene, const std::string& file);
  Staged BuildObject(const Json& definition, const std::string& file);
  // Hands staged objects to the engine (Engine::Adopt: the lists, then Awake/OnEnable where active).
  std::vector<GameObject*> Commit(Staged staged);
  // Frees a staged set that will not be used (no callbacks run).
  void Discard(Staged& staged);

  // The definition an object was built from, for copies; nullptr for code-made objects.
  const Json* DefinitionOf(const GameObject& o) const;
  const std::string& FileOf(const GameObject& o) const;
  void Forget(const GameObject& o);

 private:
  struct Pending;
  void Stage(const Json& def, const std::string& file, GameObject* parent, Staged& out, std::vector<Pending>& pending,
             const std::shared_ptr<const Json>& root);
  Engine& engine_;
  struct Origin {
    std::shared_ptr<const Json> root;  // keeps the definition alive
    const Json* definition;
    std::string file;
  };
  std::unordered_map<const GameObject*, Origin> origins_;
};

}  // namespace engine
