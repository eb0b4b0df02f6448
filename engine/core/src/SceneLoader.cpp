/*
 * Turns a JSON scene into game objects in three passes: the object tree, then the components, then
 * the component fields. StagedContext resolves the object names that fields refer to, looking
 * through the staged objects before the engine's own. An error in any pass leaves through
 * BuildScene, which discards what was staged and rethrows; a successful result goes on to Commit
 * or Discard. From Stage on, origins_ ties an object to the JSON it came from, and that entry
 * lasts until Discard or Forget erases it.
 */
#include "SceneLoader.h"

#include <algorithm>

#include "engine/Echo.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"

namespace engine {

// An object that is staged but has no components yet. Both pointers are borrowed: the object
// belongs to Staged, the definition is a node inside the shared root.
struct SceneLoader::Pending {
  GameObject* object;
  const Json* definition;
  std::string file;
};

namespace {

class StagedContext : public LoadContext {
 public:
  StagedContext(Engine& engine, const std::vector<std::unique_ptr<GameObject>>& staged, std::string file)
      : engine_(engine), staged_(staged), file_(std::move(file)) {}

  GameObject* FindObject(const std::string& nameOrPath, const std::string& field) override {
    // The first match wins, so among objects of the same name the one staged earliest is returned,
    // a parent ahead of its children.
    for (auto& o : staged_)
      if (Matches(*o, nameOrPath)) return o.get();
    for (GameObject* o : engine_.Objects())  // objects that survived into this scene
      if (o && !o->Destroyed() && Matches(*o, nameOrPath)) return o;
    Fail(field, "no object named '" + EchoText(nameOrPath) + "'");
  }
  AudioMixer& Mixer(const std::string& name) override { return engine_.Audio().Mixer(name); }
  const std::string& File() const override { return file_; }
  const std::string& ObjectName() const override { return object_; }
  void SetObject(std::string name) { object_ = std::move(name); }

 private:
  // "Name" matches by name; "A/B/C" matches C whose parent is B whose parent is A.
  static bool Matches(const GameObject& o, std::string_view path) {
    // Works from the last part back: for "A/B/C" the object must be named C, then its parent is
    // tested against "A/B". The first part need not be a root, so "B/C" finds that same object. A
    // name that itself contains '/' can't be found, because the path is split there.
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return o.Name() == path;
    if (o.Name() != path.substr(slash + 1) || !o.Parent()) return false;
    return Matches(*o.Parent(), path.substr(0, slash));
  }
  Engine& engine_;
  const std::vector<std::unique_ptr<GameObject>>& staged_;
  std::string file_;
  std::string object_;
};

// The fallback stands in for an absent field only; a field of the wrong shape is an error.
Vec3 ReadVec3(const RecordReader& r, const std::string& field, Vec3 fallback) {
  if (!r.Has(field)) return fallback;
  const Json& v = r.Raw(field);
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    r.Fail(field, "expected [x, y, z], got " + EchoJson(v));
  float xyz[3];
  for (std::size_t i = 0; i < 3; ++i) {
    // A value can pass is_number and still have no float form, so each one is checked again here.
    std::optional<float> f = NumberAs<float>(v[i]);
    if (!f) r.Fail(field, "number out of range: " + EchoJson(v[i]));
    xyz[i] = *f;
  }
  return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

void SceneLoader::Stage(const Json& def, const std::string& file, GameObject* parent, Staged& out,
                        std::vector<Pending>& pending, const std::shared_ptr<const Json>& root) {
  if (!def.is_object()) throw DataError(file + ": every object must be a JSON object, got " + EchoJson(def));
  if (!def.contains("name") || !def["name"].is_string())
    throw DataError(file + ": an object has no \"name\" text" +
                    (parent ? " (child of '" + EchoText(parent->Name()) + "')" : ""));
  std::string name = def["name"].get<std::string>();
  RecordReader r(def, file + ": object '" + EchoText(name) + "'");
  auto owned = std::unique_ptr<GameObject>(new GameObject(engine_, name));
  GameObject* o = owned.get();
  engine_.StageObject(*o);
  o->tag_ = r.Get<std::string>("tag", "Untagged");
  o->active_ = r.Get<bool>("active", true);
  o->survives_ = r.Get<bool>("survives", false);
  Transform& t = o->GetTransform();
  t.localPosition = ReadVec3(r, "position", {});
  t.localRotation = FromEulerDegrees(ReadVec3(r, "rotation", {}));
  t.localScale = ReadVec3(r, "scale", {1, 1, 1});
  // Linked only after the fields above have been read: if one of them throws, the object is freed
  // and the parent must not be left pointing to it.
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  // The definition is a raw pointer into root's tree, so root is stored beside it and must be the
  // document that def belongs to.
  origins_[o] = {root, &def, file};
  out.objects.push_back(std::move(owned));
  pending.push_back({o, &def, file});
  for (auto& [key, value] : def.items()) {
    static const char* known[] = {"name",     "tag",   "active",     "survives", "position",
                                  "rotation", "scale", "components", "children"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) r.Fail(key, "unknown object property");
  }
  if (def.contains("children")) {
    if (!def["children"].is_array()) r.Fail("children", "expected a list of objects");
    // Recursing after the object was appended puts parents before children. The pointer o stays
    // good while the list grows, since only the owning pointers move.
    for (auto& child : def["children"]) Stage(child, file, o, out, pending, root);
  }
}

SceneLoader::Staged SceneLoader::BuildObject(const Json& definition, const std::string& file) {
  Json wrapped = Json::object();
  // {"name": "Door"} becomes {"objects": [{"name": "Door"}]}, so the object itself comes first in
  // the result and its descendants follow.
  wrapped["objects"] = Json::array({definition});
  return BuildScene(wrapped, file);
}

SceneLoader::Staged SceneLoader::BuildScene(const Json& scene, const std::string& file) {
  Staged staged;
  try {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
      throw DataError(file + ": expected an object with an \"objects\" list");
    // One copy shared by all origins of this build; the pointers kept below lead into it, not into
    // the caller's scene.
    auto root = std::make_shared<const Json>(scene);
    std::vector<Pending> pending;
    for (auto& def : (*root)["objects"]) Stage(def, file, nullptr, staged, pending, root);

    // Components first, for every object, so references can name any component of the scene.
    auto& registry = ComponentRegistry::Instance();
    struct Built {
      Component* component;
      const ComponentType* type;
      const Json* def;
      GameObject* object;
      std::string file;
    };
    std::vector<Built> built;
    for (auto& p : pending) {
      if (!p.definition->contains("components")) continue;
      const Json& list = (*p.definition)["components"];
      if (!list.is_array())
        throw DataError(p.file + ": object '" + p.object->Name() + "': field 'components': expected a list");
      for (auto& cdef : list) {
        if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string())
          throw DataError(p.file + ": object '" + p.object->Name() + "': every component needs a \"type\" text");
        std::string typeName = cdef["type"].get<std::string>();
        const ComponentType* type = registry.Find(typeName);
        if (!type)
          throw DataError(p.file + ": object '" + p.object->Name() + "': unknown component type '" + typeName + "'");
        // Read here because it is needed when the component is staged; the field pass skips it
        // along with "type".
        bool enabled = true;
        if (cdef.contains("enabled")) {
          if (!cdef["enabled"].is_boolean())
            throw DataError(p.file + ": object '" + p.object->Name() + "': " + typeName +
                            ".enabled: expected true or false");
          enabled = cdef["enabled"].get<bool>();
        }
        Component& c = engine_.StageComponent(*p.object, type->create(), enabled);
        built.push_back({&c, type, &cdef, p.object, p.file});
      }
    }
    StagedContext ctx(engine_, staged.objects, file);
    for (auto& b : built) {
      ctx.SetObject(b.object->Name());
      for (auto& [key, value] : b.def->items()) {
        if (key == "type" || key == "enabled") continue;
        auto setter = b.type->fields.find(key);
        if (setter == b.type->fields.end()) ctx.Fail(b.type->name + "." + key, "no such field");
        try {
          setter->second(*b.component, value, ctx, b.type->name + "." + key);
        } catch (const DataError&) {
          // Rethrown as it is, so the handler below can't wrap it in a second message.
          throw;
        } catch (const std::exception& e) {
          // A custom reader that let the JSON library's own error out: still this field's fault.
          ctx.Fail(b.type->name + "." + key, e.what());
        }
      }
    }
  } catch (...) {
    Discard(staged);
    throw;
  }
  return staged;
}

std::vector<GameObject*> SceneLoader::Commit(Staged staged) { return engine_.Adopt(std::move(staged.objects)); }

void SceneLoader::Discard(Staged& staged) {
  // Erased while the objects still exist, as the keys are their addresses: a stale entry could
  // give a later object at the same address a definition that isn't its own.
  for (auto& o : staged.objects) origins_.erase(o.get());
  engine_.DiscardStaged(staged.objects);
}

const Json* SceneLoader::DefinitionOf(const GameObject& o) const {
  auto it = origins_.find(&o);
  return it == origins_.end() ? nullptr : it->second.definition;
}

const std::string& SceneLoader::FileOf(const GameObject& o) const {
  // Gives the returned reference something lasting to refer to when the object has no origin.
  static const std::string none;
  auto it = origins_.find(&o);
  return it == origins_.end() ? none : it->second.file;
}

void SceneLoader::Forget(const GameObject& o) { origins_.erase(&o); }

}  // namespace engine
