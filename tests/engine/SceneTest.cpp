/*
 * Loads small JSON scenes through a running engine and checks what arrives in the components:
 * plain values, references given by object name or path, prefabs and button bindings. SetUp
 * registers Probe and writes two scenes and a template to disk; the tests then call Start before
 * they load anything. LoadSceneNow works at once and throws DataError on a bad file, while
 * LoadScene takes effect during the next frame and turns a failure into a log entry. In both cases
 * the tests expect the scene that was active before to stay as it was.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Ui.h"

namespace {
using namespace engine;

// Holds one field for each kind of value the scenes below set: numbers, text, a vector, references
// to an object, a component and a prefab, and lists. The defaults differ from most of the values
// in the files, so a field the loader skipped shows up as a failed comparison.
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
  void Reset() { count = 0; }
};

class SceneTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The strings are the names scene files use, so this has to run before the first load. Reset
    // is not among them; the test that binds it adds it with Extend.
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
    // Hero's references are plain strings that the loader resolves by the type of the field:
    // "Panel/Button" is a path from parent to child, and "Keeper" in a component field stands for
    // the Probe on that object. Keeper is marked to survive a scene change; Panel and Hero are
    // not.
    Scene("One", R"({"objects": [
      {"name": "Keeper", "survives": true, "components": [{"type": "Probe", "label": "kept"}]},
      {"name": "Panel", "active": false, "children": [{"name": "Button", "position": [1, 2, 3]}]},
      {"name": "Hero", "tag": "Player", "components": [
        {"type": "Probe", "count": 3, "speed": 2.5, "offset": [1, 0, 0], "target": "Panel/Button",
         "peer": "Keeper", "items": ["Panel", "Keeper"], "keys": ["Space", "LeftShift"], "effect": "Spark"}]}
    ]})");
    Scene("Two", R"({"objects": [{"name": "Other"}]})");
    // A template holds a single object at the top level, without the "objects" list of a scene.
    // The field value "Spark" leads to prefabs/Spark.json.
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
  // Stops the test here if the reference is empty, since the next checks go through it.
  ASSERT_TRUE(p->target.Alive());
  EXPECT_EQ(p->target->Name(), "Button");
  EXPECT_EQ(p->target->GetTransform().Position(), (Vec3{1, 2, 3}));
  // Button has no "active" entry of its own. That the reference resolved at all shows that the
  // lookup during loading also reaches objects below an inactive parent.
  EXPECT_FALSE(p->target->ActiveInHierarchy()) << "its parent is inactive";
  EXPECT_EQ(p->peer->label, "kept");
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->keys, (std::vector<Key>{Key::Space, Key::LeftShift}));
  GameObject* copy = engine->Instantiate(p->effect, {0, 5, 0});
  EXPECT_EQ(copy->GetComponent<Probe>()->count, 7);
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{0, 5, 0}));
  // This copies a live object instead of a template. A fresh Probe would have count 0, so the 3
  // shows that the field values came along.
  GameObject* clone = engine->Instantiate(*hero, {9, 9, 9});
  EXPECT_EQ(clone->GetComponent<Probe>()->count, 3);
  EXPECT_NE(clone, hero);
}

TEST_F(SceneTest, SceneChangeAtTheEndOfTheFrameKeepsSurvivors) {
  Start();
  engine->LoadSceneNow("One");
  // References are used instead of plain pointers because Hero is destroyed by the scene change: a
  // reference can still be asked whether its object is alive, while a pointer would dangle.
  GameObjectRef keeper = engine->Find("Keeper"), hero = engine->Find("Hero");
  // This only requests the change. The active scene is still One until a frame has run, so code
  // later in the same frame can go on using the current objects.
  engine->LoadScene("Two");
  EXPECT_EQ(engine->ActiveSceneName(), "One");
  Frames(1);
  EXPECT_EQ(engine->ActiveSceneName(), "Two");
  EXPECT_TRUE(keeper.Alive());
  EXPECT_FALSE(hero.Alive());
  EXPECT_NE(engine->Find("Other"), nullptr);
}

// A chain of `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels) {
  // For two levels this gives {"objects": [{"name": "A", "children": [{"name": "A", "children":
  // []}]}]}. Every level adds an object and a list, so the nesting grows by two per level, and the
  // second loop must close exactly as many as the first one opened.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "A", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST_F(SceneTest, BadFilesStopWithOneMessageAndLeaveTheSceneAlone) {
  // The expected text is a part of the message, not the whole of it, so a case can leave out the
  // path in front.
  struct Case {
    std::string json;
    const char* expected;
  };
  // Numbers are refused at two stages. 1e400 fits no double and fails while the text is parsed, so
  // the message gives line and column: the number starts at column 41. 1e300 fits a double but not
  // a float, whose limit is about 3.4e38, so it fails when the field is set and the message names
  // the object. 1e39 is just past that limit, and 10000000000 is past the 2147483647 of a 32-bit
  // int.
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
      // Numbers no field can hold, and nesting that would run the loader out of stack.
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       "Bad.json:1:41: field 'objects[0].position[0]': number out of range: 1e400"},
      {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
       "object 'A': field 'position': number out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 10000000000}]}]})",
       "object 'A': field 'Probe.count': number out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e300}]}]})",
       "object 'A': field 'Probe.speed': number out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [0, 1e39, 0]}]}]})",
       "object 'A': field 'Probe.offset': number out of range"},
      {NestedChildren(30000), "Bad.json: field 'objects': lists and objects nested deeper than 256 levels"},
  };
  Start();
  // Gives the failing loads a scene to leave alone; without it the checks after each case would
  // have nothing to compare with.
  engine->LoadSceneNow("Two");
  for (const Case& c : cases) {
    // Each case overwrites the same file, so the loader has to read it again from disk on every
    // load.
    Scene("Bad", c.json);
    try {
      engine->LoadSceneNow("Bad");
      ADD_FAILURE() << "no error for " << c.json.substr(0, 80);
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << "names the file: " << e.what();
    }
    EXPECT_EQ(engine->ActiveSceneName(), "Two");
    EXPECT_NE(engine->Find("Other"), nullptr);
    // The objects in the bad files are called A, so finding one would mean that a failed load had
    // left objects behind.
    EXPECT_EQ(engine->Find("A"), nullptr) << "nothing half-loaded";
  }
  // At run time a bad scene change is logged and the current scene stays, with the error on top
  // of the screen until the player closes it.
  LogCapture log;
  engine->LoadScene("Missing");
  Frames(1);
  EXPECT_TRUE(log.Contains("no scene named 'Missing'"));
  EXPECT_EQ(engine->ActiveSceneName(), "Two");
  // The fixture's quitOnError is not set in this test, so the engine carries on; the next test
  // covers the other setting.
  EXPECT_FALSE(engine->QuitRequested());
  Frames(1);
  const GuiDrawCall* close = engine->Gui().FindButton("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->layer, ScreenLayer::Development);
  bool shown = false;
  for (const GuiDrawCall& call : engine->Gui().DrawCalls())
    shown = shown || call.text.find("cannot load scene 'Missing': no scene named 'Missing'") != std::string::npos;
  EXPECT_TRUE(shown);
  // The click takes effect in the frames that follow. Afterwards both the button and the stored
  // error text have to be gone.
  backend->ClickRect(close->rect);
  Frames(3);
  EXPECT_EQ(engine->Gui().FindButton("Close"), nullptr);
  EXPECT_TRUE(engine->ErrorOnScreen().empty());
}

// Nobody watches an unattended (headless) run: a scene that cannot load ends it with exit code 2
// after one error, instead of leaving it to wait or to retry for ever.
TEST_F(SceneTest, AnUnattendedRunEndsWithExitCode2WhenASceneCannotLoad) {
  // Start creates the engine, so the option has to be set before it.
  quitOnError = true;
  Start();
  engine->LoadSceneNow("Two");
  Scene("Bad", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
  LogCapture log;
  engine->LoadScene("Bad");
  // More frames than the load needs: a retry in a later frame would add a second log entry and
  // fail the count below.
  Frames(5);
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(engine->ExitCode(), 2);
  EXPECT_EQ(engine->ActiveSceneName(), "Two");
  // An assertion that ends the test, because the checks after it read the first entry.
  ASSERT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Texts());
  EXPECT_NE(log.Lines()[0].text.find("cannot load scene 'Bad': "), std::string::npos);
  EXPECT_NE(log.Lines()[0].text.find("Bad.json:1:41: field 'objects[0].position[0]': number out of range"),
            std::string::npos);
}

TEST_F(SceneTest, ButtonsCallOperationsBoundInTheScene) {
  Scene("Bound", R"({"objects": [
    {"name": "Counter", "components": [{"type": "Probe"}]},
    {"name": "Button", "components": [{"type": "UiButton", "onClick": [
      {"target": "Counter", "component": "Probe", "method": "Bump", "argument": 4}]}]}
  ]})");
  Start();
  engine->LoadSceneNow("Bound");
  // Calls the button's bindings directly, without any pointer input. Counter starts at 0 and the
  // argument in the file is 4, so Bump leaves 4.
  engine->Find("Button")->GetComponent<UiButton>()->Click();
  EXPECT_EQ(engine->Find("Counter")->GetComponent<Probe>()->count, 4);

  Scene("BadBinding", R"({"objects": [{"name": "B", "components": [{"type": "UiButton", "onClick": [
      {"target": "B", "component": "Probe", "method": "Explode"}]}]}]})");
  EXPECT_THROW(engine->LoadSceneNow("BadBinding"), DataError);

  // A call whose target lacks the component would silently do nothing: refused when loading.
  Scene("WrongTarget", R"({"objects": [{"name": "Counter", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "UiButton", "onClick": [
        {"target": "B", "component": "Probe", "method": "Bump", "argument": 1}]}]}]})");
  // Counter does have a Probe, but the binding points at B, which has none. So the check concerns
  // the named target and not the scene as a whole. The exception is caught by hand because its
  // text matters too.
  try {
    engine->LoadSceneNow("WrongTarget");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("field 'UiButton.onClick[0].target': object 'B' has no Probe"),
              std::string::npos)
        << e.what();
  }
}

// Describes its own fields and operations, as a component does next to its code.
class Gauge : public Component {
 public:
  // Add calls for this description when the type is registered, so the names used in scene files
  // stand next to the members they set.
  static void Describe(ComponentFields<Gauge>& fields) {
    fields.Field("level", &Gauge::level).Field("space", &Gauge::space).Method("Fill", &Gauge::Fill);
  }
  int level = 0;
  Space space = Space::Self;
  void Fill(int by) { level += by; }
};

// Has nothing for scene files to set or call.
class Marker : public Component {
 public:
  // An ordinary public member, but unknown to the registry: a scene that sets "level" on a Marker
  // is refused.
  int level = 0;
};

TEST_F(SceneTest, ACallMadeInCodeHasNoArgumentValue) {
  // Adds to the registration SetUp made under the same name, so the fields and Bump stay
  // available.
  ComponentRegistry::Instance().Extend<Probe>("Probe").Method("Reset", &Probe::Reset);
  Start();
  GameObject* counter = engine->CreateObject("Counter");
  auto& probe = counter->AddComponent<Probe>();
  probe.count = 5;
  auto& button = engine->CreateObject("Button")->AddComponent<UiButton>();
  Binding call;  // made in code, not read from a scene: no argument value at all
  call.target = counter;
  call.component = "Probe";
  call.method = "Reset";
  button.onClick.push_back(call);
  button.Click();
  EXPECT_EQ(probe.count, 0);
}

TEST_F(SceneTest, AddTakesTheFieldsAndOperationsATypeDescribes) {
  ComponentRegistry::Instance().Add<Gauge>("Gauge").Add<Marker>("Marker");
  Scene("Described", R"({"objects": [
    {"name": "Tank", "components": [{"type": "Gauge", "level": 2, "space": "World"}, {"type": "Marker"}]},
    {"name": "Button", "components": [{"type": "UiButton", "onClick": [
      {"target": "Tank", "component": "Gauge", "method": "Fill", "argument": 3}]}]}
  ]})");
  Start();
  engine->LoadSceneNow("Described");
  GameObject* tank = engine->Find("Tank");
  ASSERT_NE(tank->GetComponent<Marker>(), nullptr);
  auto* gauge = tank->GetComponent<Gauge>();
  EXPECT_EQ(gauge->space, Space::World);
  engine->Find("Button")->GetComponent<UiButton>()->Click();
  // The file sets 2 and the click adds the argument 3.
  EXPECT_EQ(gauge->level, 5);

  // Without a Describe the type is known to scene files, but with nothing to set or call.
  const ComponentType* marker = ComponentRegistry::Instance().Find("Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->fields.empty());
  EXPECT_TRUE(marker->methods.empty());
  Scene("MarkerField", R"({"objects": [{"name": "M", "components": [{"type": "Marker", "level": 1}]}]})");
  EXPECT_THROW(engine->LoadSceneNow("MarkerField"), DataError);
}

}  // namespace
