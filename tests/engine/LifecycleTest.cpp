/*
 * Checks when components get their callbacks, and that handles and lookups follow changes to the
 * objects. Recorder writes its callbacks to one shared list and Take empties it, so an expectation
 * covers what happened since the last Take. The longer tests walk a table of steps instead, making
 * one change at a time and checking its effect at once. Throughout, switching on or off acts
 * immediately, while destruction is completed at the end of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/Log.h"

namespace {
using namespace engine;

// Shared by all recorders, which keeps the order of calls across components. It outlives a test's
// engine, so SetUp clears it before the next engine starts.
std::vector<std::string> g_calls;

// Logs callbacks as "id.Callback". An id assigned after AddComponent comes too late for Awake and
// OnEnable, which have then already been logged as "R".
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

// Sets the id while being constructed, so even Awake is logged under "L". It overrides no callback
// itself, which makes it the test case for inherited ones.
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
  // Hands over the calls so far and leaves the list empty for the next check.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
  GameObject* o = engine->CreateObject("A");
  o->AddComponent<Recorder>();
  // Both are called inside AddComponent, before any frame runs.
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  Frames(1);  // 1/60 s: not yet a fixed step, and the component had not started anyway
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Start", "R.Update", "R.LateUpdate", "R.OnGui"}));
  Frames(1);  // 2/60 s: the first fixed step comes before Update
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnGui"}));
  engine->Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  Frames(1);
  auto calls = Take();
  // The subtraction below is unsigned, so a shorter list would wrap round to a huge index.
  ASSERT_GE(calls.size(), 2u);
  // The component still gets its usual calls in its last frame, so just the final two are
  // compared.
  EXPECT_EQ(calls[calls.size() - 2], "R.OnDisable");
  EXPECT_EQ(calls.back(), "R.OnDestroy");
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoFrameCalls) {
  GameObject* o = engine->CreateObject("A");
  o->SetActive(false);
  auto& r = o->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(Take().empty()) << "nothing runs, not even Awake, on an inactive object";
  // Disabled before its object is switched on: Awake then depends on the object alone, while
  // OnEnable also needs the component enabled and has to wait.
  r.SetEnabled(false);
  o->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Awake"}));
  Frames(2);
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.OnEnable"}));
  Frames(1);
  // Start did not run in the two frames spent disabled. It comes in the first frame after
  // enabling, ahead of the other calls.
  EXPECT_EQ(Take().front(), "R.Start");
  o->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsItsChildren) {
  GameObject* parent = engine->CreateObject("P");
  GameObject* child = engine->CreateObject("C");
  child->SetParent(parent);
  // AddComponent has already run Awake and OnEnable under the default id; the Take below throws
  // those away.
  child->AddComponent<Recorder>().id = "C";
  Frames(1);
  Take();
  parent->SetActive(false);
  // The child's own switch was not touched: it is inactive through its parent.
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
  // Destroy only marks the object, so code later in the same frame can still use it through the
  // handle.
  EXPECT_TRUE(ref.Alive()) << "alive until the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref.Alive());
  // Destroying an object ends its components too, so a handle to one of them dies along with the
  // object's.
  EXPECT_FALSE(cref.Alive());
  // A new object may take the slot; the old handle must not see it.
  GameObject* other = engine->CreateObject("B");
  // Checked again after a new object was made: a handle has to tell its own target from a later
  // one in the same place.
  EXPECT_FALSE(ref.Alive());
  EXPECT_TRUE(GameObjectRef(other).Alive());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* o = engine->CreateObject("A");
  auto* r = &o->AddComponent<Recorder>();
  ComponentRef<Recorder> cref = r;
  // Given a component, Destroy removes that alone; the object and handles to it live on.
  engine->Destroy(r);
  Frames(1);
  EXPECT_FALSE(cref.Alive());
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(GameObjectRef(o).Alive());
}

// Whether a component gets its frame calls is kept beside the engine's list: every switch that
// decides it (its own, its object's, a parent's, its place under a parent, its destruction)
// must show in the next pass, even one later in the same frame.
TEST_F(LifecycleTest, FrameCallsFollowEverySwitchAndMoveInTheHierarchy) {
  int updates = 0, lateUpdates = 0;  // out here: read after the counter is gone
  // Counts through pointers into the test, so the totals can be read after the component is
  // destroyed. They must be set before its first Update.
  struct Counter : Component {
    int* updates = nullptr;
    int* lateUpdates = nullptr;
    void Update() override { ++*updates; }
    void LateUpdate() override { ++*lateUpdates; }
  };
  struct Switcher : Component {
    std::function<void()> act;
    void Update() override {
      // Takes the action out before running it, so a change is made once, in one frame, and not
      // again in the next.
      if (act) std::exchange(act, {})();
    }
  };
  GameObject* root = engine->CreateObject("Root");
  GameObject* off = engine->CreateObject("Off");
  off->SetActive(false);
  GameObject* o = engine->CreateObject("O");
  o->SetParent(root);
  // Updates run in the order components were added, not objects created: O is older than S, yet
  // the switcher goes first. Swap these two lines and a change would come after the counter's
  // Update of that frame.
  auto& switcher = engine->CreateObject("S")->AddComponent<Switcher>();
  auto& counter = o->AddComponent<Counter>();
  counter.updates = &updates;
  counter.lateUpdates = &lateUpdates;
  // Gets both components through their first frame, so the steps see plain Update and LateUpdate
  // calls.
  Frames(1);
  struct Step {
    const char* what;
    std::function<void()> change;  // made in an Update before the counter's (the switcher comes first)
    bool updates, lateUpdates;     // whether it then gets this frame's Update and LateUpdate
  };
  // The states carry over from row to row. Root, switched off in "its parent off", is still off
  // when the object moves back under it four rows later. In "destroyed" the calls stop in the same
  // frame, though the component is removed at its end.
  const std::vector<Step> steps = {
      {"as made", [] {}, true, true},
      {"disabled", [&] { counter.SetEnabled(false); }, false, false},
      {"enabled again", [&] { counter.SetEnabled(true); }, true, true},
      {"its object off", [&] { o->SetActive(false); }, false, false},
      {"its object on", [&] { o->SetActive(true); }, true, true},
      {"its parent off", [&] { root->SetActive(false); }, false, false},
      {"moved out from under it", [&] { o->SetParent(nullptr); }, true, true},
      {"moved under an inactive object", [&] { o->SetParent(off); }, false, false},
      {"that object on", [&] { off->SetActive(true); }, true, true},
      {"moved under the inactive parent", [&] { o->SetParent(root); }, false, false},
      {"the parent on", [&] { root->SetActive(true); }, true, true},
      {"destroyed", [&] { engine->Destroy(&counter); }, false, false},
  };
  for (const Step& step : steps) {
    // Compares with the totals before this step, so a missed or doubled call shows up in the step
    // that caused it.
    const int updatesBefore = updates, lateUpdatesBefore = lateUpdates;
    switcher.act = step.change;
    Frames(1);
    EXPECT_EQ(updates - updatesBefore, step.updates ? 1 : 0) << step.what;
    EXPECT_EQ(lateUpdates - lateUpdatesBefore, step.lateUpdates ? 1 : 0) << step.what;
  }
}

// GetComponent keeps its answers per object and type: each change below must show in the very
// next answer, of a base type as of a derived one, on the object changed and no other.
TEST_F(LifecycleTest, GetComponentAnswersFollowEveryChangeOfTheComponents) {
  GameObject* o = engine->CreateObject("A");
  GameObject* other = engine->CreateObject("B");
  // A recorder on another object, checked after every step: an answer kept for one object must not
  // leak into another's.
  Recorder* elsewhere = &other->AddComponent<Recorder>();
  LateRecorder* late = nullptr;
  Recorder* plain = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    // Functions rather than plain pointers, because the steps fill in late and plain as they go
    // and the table is built while both are still null.
    std::function<Recorder*()> recorder;  // what GetComponent<Recorder> must answer after it
    std::function<LateRecorder*()> lateRecorder;
  };
  // The component added first wins, and a derived one answers for its base type. Once destroyed it
  // is passed over at once, so Recorder moves on to plain while LateRecorder finds nothing, even
  // before the frame ends.
  const std::vector<Step> steps = {
      {"none yet", [] {}, [] { return nullptr; }, [] { return nullptr; }},
      {"a derived one added", [&] { late = &o->AddComponent<LateRecorder>(); }, [&] { return late; },
       [&] { return late; }},
      {"a second one added behind it", [&] { plain = &o->AddComponent<Recorder>(); }, [&] { return late; },
       [&] { return late; }},
      {"the first destroyed, same frame", [&] { engine->Destroy(late); }, [&] { return plain; },
       [] { return nullptr; }},
      {"the first gone at the frame's end", [&] { Frames(1); }, [&] { return plain; }, [] { return nullptr; }},
      {"the last destroyed and gone",
       [&] {
         engine->Destroy(plain);
         Frames(1);
       },
       [] { return nullptr; }, [] { return nullptr; }},
      {"one added again", [&] { late = &o->AddComponent<LateRecorder>(); }, [&] { return late; }, [&] { return late; }},
  };
  for (const Step& step : steps) {
    // The change has to come first: it sets the pointers that the expected answers return.
    step.change();
    EXPECT_EQ(o->GetComponent<Recorder>(), step.recorder()) << step.what;
    EXPECT_EQ(o->GetComponent<LateRecorder>(), step.lateRecorder()) << step.what;
    EXPECT_EQ(other->GetComponent<Recorder>(), elsewhere) << step.what;
  }
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    // Without this flag a new object would be made in each frame, and its calls would mix with
    // those under test.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GetEngine().CreateObject("Late")->AddComponent<LateRecorder>();
    }
  };
  engine->CreateObject("S")->AddComponent<Spawner>();
  Frames(1);
  // Created in the middle of the Update pass, the component wakes at once but gets no Start,
  // Update or LateUpdate in that frame.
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
  // Added ahead of the recorder, so the exception is thrown before the recorder's turn in the
  // pass.
  engine->CreateObject("Bad")->AddComponent<Thrower>();
  engine->CreateObject("Good")->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(log.Contains("Update on 'Bad' failed: TarsaSDK must be initialized before use."));
  auto calls = Take();
  // Two frames, two updates: the exception cost the other component neither of them.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "R.Update"), 2);
}
}  // namespace
