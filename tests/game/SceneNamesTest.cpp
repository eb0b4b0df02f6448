// The names code looks scene objects up by (generated/SceneNames.h), held against the scenes as the
// engine loads them: in every scene that should have it, each path leads to the very object it
// spells, and each tag is on an object. A renamed or moved object fails here, naming its path,
// rather than in a lookup of the built-in player or a component that quietly finds nothing.
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"

namespace gametest {
namespace {

struct NamesCase {
  std::string scene;
  std::vector<std::string> paths;
  std::vector<std::string> tags;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.scene; }

// Where the object sits, from its root: what a path that finds it should spell.
std::string PathOf(const engine::GameObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name(); }

std::vector<NamesCase> Cases() {
  std::vector<NamesCase> out{{names::kMenuScene, {std::begin(menu::kAll), std::end(menu::kAll)}, {}}};
  for (const char* scene : names::kLevelScenes)
    out.push_back({scene,
                   {std::begin(level::kAll), std::end(level::kAll)},
                   {std::begin(names::tag::kAll), std::end(names::tag::kAll)}});
  return out;
}

class SceneNames : public GameTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(SceneNames, EveryPathLeadsToTheObjectItSpellsAndEveryTagIsOnOne) {
  Open(GetParam().scene);
  for (const std::string& path : GetParam().paths) {
    const engine::GameObject* o = engine->Find(path);
    if (!o) {
      ADD_FAILURE() << "no object at " << path;
      continue;
    }
    EXPECT_EQ(PathOf(*o), path) << "the path finds another object of that name";
  }
  for (const std::string& tag : GetParam().tags) {
    bool tagged = false;
    for (const engine::GameObject* o : engine->Objects()) tagged = tagged || (o && o->Tag() == tag);
    EXPECT_TRUE(tagged) << "no object tagged " << tag;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneNames, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
}  // namespace gametest
