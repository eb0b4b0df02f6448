#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace {
using namespace engine;

class Probe : public Component {
 public:
  int count = 0;
  float speed = 1;
  std::string label;
  Vec3 offset;
  GameObjectRef target;
  ComponentRef<Probe> peer;
  std::vector<GameObjectRef> items;
  PrefabRef effect;
  std::vector<Key> keys;
  void Bump(int by) { count += by; }
};

class SceneTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ComponentRegistry::Instance()
        .Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("items", &Probe::items)
        .Field("effect", &Probe::effect)
        .Field("keys", &Probe::keys)
        .Method("Bump", &Probe::Bump);
    Scene("One", R"({"objects": [
      {"name": "Keeper", "survives": true, "components": [{"type": "Probe", "label": "kept"}]},
      {"name": "Panel", "active": false, "children": [{"name": "Button", "position": [1, 2, 3]}]},
      {"name": "Hero", "tag": "Player", "components": [
        {"type": "Probe", "count": 3, "speed": 2.5, "offset": [1, 0, 0], "target": "Panel/Button",
         "peer": "Keeper", "items": ["Panel", "Keeper"], "keys": ["Space", "LeftShift"], "effect": "Spark"}]}
    ]})");
    Scene("Two", R"({"objects": [{"name": "Other"}]})");
    enginetest::WriteFile(assets / "prefabs" / "Spark.json",
                          R"({"name": "Spark", "components": [{"type": "Probe", "count": 7}]})");
  }
};

TEST_F(SceneTest, FieldsAndReferencesComeFromTheFile) {
  Start();
  engine->LoadSceneNow("One");
  EXPECT_EQ(engine->ActiveSceneName(), "One");
  GameObject* hero = engine->FindWithTag("Player");
  ASSERT_NE(hero, nullptr);
  auto* p = hero->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->offset, (Vec3{1, 0, 0}));
  ASSERT_TRUE(p->target.Alive());
  EXPECT_EQ(p->target->Name(), "Button");
  EXPECT_EQ(p->target->GetTransform().Position(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(p->target->ActiveInHierarchy()) << "its parent is inactive";
  EXPECT_EQ(p->peer->label, "kept");
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->keys, (std::vector<Key>{Key::Space, Key::LeftShift}));
  GameObject* copy = engine->Instantiate(p->effect, {0, 5, 0});
  EXPECT_EQ(copy->GetComponent<Probe>()->count, 7);
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{0, 5, 0}));
  GameObject* clone = engine->Instantiate(*hero, {9, 9, 9});
  EXPECT_EQ(clone->GetComponent<Probe>()->count, 3);
  EXPECT_NE(clone, hero);
}

TEST_F(SceneTest, SceneChangeAtTheEndOfTheFrameKeepsSurvivors) {
  Start();
  engine->LoadSceneNow("One");
  GameObjectRef keeper = engine->Find("Keeper"), hero = engine->Find("Hero");
  engine->LoadScene("Two");
  EXPECT_EQ(engine->ActiveSceneName(), "One");
  Frames(1);
  EXPECT_EQ(engine->ActiveSceneName(), "Two");
  EXPECT_TRUE(keeper.Alive());
  EXPECT_FALSE(hero.Alive());
  EXPECT_NE(engine->Find("Other"), nullptr);
}

TEST_F(SceneTest, BadFilesStopWithOneMessageAndLeaveTheSceneAlone) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "object 'A': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}]})",
       "object 'A': field 'Probe.target': no object named 'Ghost'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "many"}]}]})",
       "object 'A': field 'Probe.count': expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}]})",
       "field 'Probe.cuont': no such field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "keys": ["Hyper"]}]}]})", "unknown key 'Hyper'"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "field 'position': expected [x, y, z]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "effect": "Missing"}]}]})",
       "no template 'prefabs/Missing.json'"},
      {R"({"objects": [ {"name": "A"} )", "Bad.json:1:"},
  };
  Start();
  engine->LoadSceneNow("Two");
  for (const Case& c : cases) {
    Scene("Bad", c.json);
    try {
      engine->LoadSceneNow("Bad");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << "names the file: " << e.what();
    }
    EXPECT_EQ(engine->ActiveSceneName(), "Two");
    EXPECT_NE(engine->Find("Other"), nullptr);
    EXPECT_EQ(engine->Find("A"), nullptr) << "nothing half-loaded";
  }
  // At run time a bad scene change is logged and the current scene stays.
  LogCapture log;
  engine->LoadScene("Missing");
  Frames(1);
  EXPECT_TRUE(log.Contains("no scene named 'Missing'"));
  EXPECT_EQ(engine->ActiveSceneName(), "Two");
}

TEST_F(SceneTest, ButtonsCallOperationsBoundInTheScene) {
  Scene("Bound", R"({"objects": [
    {"name": "Counter", "components": [{"type": "Probe"}]},
    {"name": "Button", "components": [{"type": "UiButton", "onClick": [
      {"target": "Counter", "component": "Probe", "method": "Bump", "argument": 4}]}]}
  ]})");
  Start();
  engine->LoadSceneNow("Bound");
  engine->Find("Button")->GetComponent<UiButton>()->Click();
  EXPECT_EQ(engine->Find("Counter")->GetComponent<Probe>()->count, 4);

  Scene("BadBinding", R"({"objects": [{"name": "B", "components": [{"type": "UiButton", "onClick": [
      {"target": "B", "component": "Probe", "method": "Explode"}]}]}]})");
  EXPECT_THROW(engine->LoadSceneNow("BadBinding"), DataError);

  // A call whose target lacks the component would silently do nothing: refused when loading.
  Scene("WrongTarget", R"({"objects": [{"name": "Counter", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "UiButton", "onClick": [
        {"target": "B", "component": "Probe", "method": "Bump", "argument": 1}]}]}]})");
  try {
    engine->LoadSceneNow("WrongTarget");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("field 'UiButton.onClick[0].target': object 'B' has no Probe"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
