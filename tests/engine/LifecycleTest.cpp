#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/Log.h"

namespace {
using namespace engine;

std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string id = "R";
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnGui() override { g_calls.push_back(id + ".OnGui"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

struct LateRecorder : Recorder {
  LateRecorder() { id = "L"; }
};

class LifecycleTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_calls.clear();
    Start();
  }
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
  GameObject* o = engine->CreateObject("A");
  o->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  Frames(1);  // 1/60 s: not yet a fixed step, and the component had not started anyway
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Start", "R.Update", "R.LateUpdate", "R.OnGui"}));
  Frames(1);  // 2/60 s: the first fixed step comes before Update
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnGui"}));
  engine->Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  Frames(1);
  auto calls = Take();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "R.OnDisable");
  EXPECT_EQ(calls.back(), "R.OnDestroy");
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoFrameCalls) {
  GameObject* o = engine->CreateObject("A");
  o->SetActive(false);
  auto& r = o->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(Take().empty()) << "nothing runs, not even Awake, on an inactive object";
  r.SetEnabled(false);
  o->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Awake"}));
  Frames(2);
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take().front(), "R.Start");
  o->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsItsChildren) {
  GameObject* parent = engine->CreateObject("P");
  GameObject* child = engine->CreateObject("C");
  child->SetParent(parent);
  child->AddComponent<Recorder>().id = "C";
  Frames(1);
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
  Frames(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, HandlesReadDeadOnceTheTargetIsDestroyed) {
  GameObject* o = engine->CreateObject("A");
  auto& r = o->AddComponent<Recorder>();
  GameObjectRef ref = o;
  ComponentRef<Recorder> cref = &r;
  engine->Destroy(o);
  EXPECT_TRUE(ref.Alive()) << "alive until the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref.Alive());
  EXPECT_FALSE(cref.Alive());
  // A new object may take the slot; the old handle must not see it.
  GameObject* other = engine->CreateObject("B");
  EXPECT_FALSE(ref.Alive());
  EXPECT_TRUE(GameObjectRef(other).Alive());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* o = engine->CreateObject("A");
  auto* r = &o->AddComponent<Recorder>();
  ComponentRef<Recorder> cref = r;
  engine->Destroy(r);
  Frames(1);
  EXPECT_FALSE(cref.Alive());
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(GameObjectRef(o).Alive());
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GetEngine().CreateObject("Late")->AddComponent<LateRecorder>();
    }
  };
  engine->CreateObject("S")->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"L.Awake", "L.OnEnable"}));
  Frames(1);
  const auto calls = Take();
  EXPECT_EQ(calls.front(), "L.Start");
  // Its frame callbacks are overridden one class up (Recorder): they are still called.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "L.Update"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "L.OnGui"), calls.end());
}

}  // namespace

namespace {
TEST_F(LifecycleTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void Update() override { throw std::runtime_error("TarsaSDK must be initialized before use."); }
  };
  engine::LogCapture log;
  engine->CreateObject("Bad")->AddComponent<Thrower>();
  engine->CreateObject("Good")->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(log.Contains("Update on 'Bad' failed: TarsaSDK must be initialized before use."));
  auto calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "R.Update"), 2);
}
}  // namespace
