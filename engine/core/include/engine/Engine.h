// The engine: objects and scenes, the main loop, sequences, clocks, input, application facts,
// the key/value store, resources, audio state, the GUI and the services added by other modules.
//
// [SECTION] The frame, in order
//   1. backend: events and input; real delta; clocks sampled (game delta = real delta * scale)
//   2. presses over the SDK's and the ad network's layers handed to them (ScreenLayers.h), then
//      the retained UI's input dispatch (buttons, pointer triggers) when a dispatcher is enabled
//   3. fixed steps at 50 per second of game time: FixedUpdate, then services' FixedStep
//      (physics and its contact callbacks); none while the time scale is 0
//   4. Start of components that have not started; 5. Update; 6. sequence steps; 7. LateUpdate
//   8. the store's 1-second flush rule; audio backend update; backend renders the world
//   9. GUI pass: OnGui of components (each on its screen layer), then the retained UI; the draw
//      calls are put in layer order; backend paints and presents
//  10. deferred destruction, then a requested scene change
//
// One engine exists at a time; Engine::Current() finds it (tests create and drop their own).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Component.h"
#include "engine/Data.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Options.h"
#include "engine/Time.h"

namespace engine {

class Resources;
class RetainedUi;
class Scheduler;
class SceneLoader;

// Registers the engine's own component types (camera, light, renderers, audio, UI). The engine
// does it on construction; calling it again is harmless.
void RegisterCoreComponents();

// A module that lives with the engine and hooks into the loop (physics is one).
class Service {
 public:
  virtual ~Service() = default;
  // Every fixed step, after FixedUpdate; `dt` in seconds of game time.
  virtual void FixedStep(double /*dt*/) {}
  // At the end of every frame.
  virtual void EndOfFrame() {}
  // Called for every object about to be destroyed (components still attached).
  virtual void ObjectDestroyed(GameObject&) {}
};

// What an engine starts with.
struct EngineConfig {
  std::string assetsPath;  // folder with scenes/, prefabs/, Resources/, StreamingAssets/
  std::string dataPath;    // "" keeps the key/value store in memory only
  // Development mode (--editor).
  bool editor = false;
  std::string startScene;  // first scene the run loads
  // Unattended runs (headless): nobody reads the screen, so an error the run cannot get past
  // (ReportError) ends it with exit code 2 instead of waiting on screen.
  bool quitOnError = false;
  // Run once, in order, before the first scene loads (Run, or the first LoadSceneNow); the
  // SDK's start-up is one (tarsa::StartupHook). Throwing from one stops start-up.
  std::vector<std::function<void(Engine&)>> startupHooks = {};
};

// The engine: one at a time, driven from the main thread, which every engine call belongs to.
class Engine {
 public:
  // Makes the engine current, registers the core component types and opens the store in
  // dataPath. Throws std::logic_error while another engine exists, StoreError when the store
  // cannot be opened.
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // The current engine; there must be one.
  static Engine& Current();
  // The current engine, or null.
  static Engine* CurrentOrNull();
  // Distinct for every engine of the process, so a handle never outlives its engine.
  std::uint64_t Serial() const { return serial_; }

  // [SECTION] Objects
  // A new, active, empty object in the current scene.
  GameObject* CreateObject(std::string name);
  // Deferred to the end of the frame (children too).
  void Destroy(GameObject* object);
  // Destroys one component at the end of the frame.
  void Destroy(Component* component);
  GameObject* Find(std::string_view nameOrPath) const;  // active or not, first in creation order
  GameObject* FindWithTag(std::string_view tag) const;  // active only
  // Every component of type T; inactive objects and disabled components only when asked.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* o : objects_) {
      if (!o || o->Destroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
      for (auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed() && (includeInactive || c->Enabled()))
          out.push_back(t);
    }
    return out;
  }
  // Every object in creation order; destroyed ones are null.
  const std::vector<GameObject*>& Objects() const { return objects_; }
  // A copy of a template object from assets/prefabs/<name>.json, or of an object built from a
  // scene file. Throws DataError when the template is missing or malformed.
  GameObject* Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation = {});
  // A copy of an object built from a scene file, at `position`.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation = {});
  // What a handle points to, or null when dead.
  void* Lookup(Handle h) const { return handles_.Lookup(h); }

  // [SECTION] Named messages: how a hosting web page (and an input script) reaches a component
  // Calls the registered operation `operation` of the first component on the object
  // `objectName` whose type has it, with `value` as its one text argument (none: nullopt),
  // at once. Throws std::invalid_argument naming what is missing when there is no such object
  // or no component of it has the operation, and lets the operation's own failure through
  // unchanged: the sender reports it, the loop goes on.
  void SendMessage(std::string_view objectName, const std::string& operation,
                   const std::optional<std::string>& value = std::nullopt);

  // [SECTION] Scenes
  // Replaces every object not marked to survive, at the end of the frame.
  void LoadScene(const std::string& name);
  // Loads at once (start-up, tests). Throws DataError naming file, object and field; the
  // current scene is untouched when it throws.
  void LoadSceneNow(const std::string& name);
  // The scene loaded last ("" before the first).
  const std::string& ActiveSceneName() const { return activeScene_; }
  // How many scenes have been loaded so far: changes with every load, also of the same scene.
  long ScenesLoaded() const { return scenesLoaded_; }
  // Whether assets/scenes/<name>.json exists.
  bool SceneExists(const std::string& name) const;

  // [SECTION] Loop
  // Attaches `backend` (the previous one is detached); null detaches. The engine does not own it.
  void SetBackend(Backend* backend);
  // The attached backend, or null.
  Backend* GetBackend() const { return backend_; }
  // Runs one frame (see the order above).
  void RunFrame();
  // Runs until the backend wants to quit; then shuts down. Returns the process exit code:
  // the one Quit set, or kExitChangesLost when the store's last changes could not be saved.
  int Run();
  // Stops after the current frame; `exitCode` becomes Run's result.
  void Quit(int exitCode = 0);
  // Quit was asked for.
  bool QuitRequested() const { return quit_; }
  // The code Run will return.
  int ExitCode() const { return exitCode_; }
  // An error the run cannot get past by itself (a scene that does not load, a service the game
  // needs that did not start): logged as one error and shown on top of the screen until the
  // player closes it; with EngineConfig::quitOnError the run then quits with exit code 2.
  void ReportError(const std::string& message);
  // ReportError without the log line, for an error whoever found it has logged already: each
  // message is printed once.
  void ShowError(const std::string& message);
  // The error ReportError put on screen ("" for none).
  const std::string& ErrorOnScreen() const { return errorOnScreen_; }
  void Shutdown();  // destroys every object, flushes the store (once)

  // [SECTION] Time
  // The time scale has two writers, kept apart like the audio listener's: the game's own value
  // (pause menu, start gate, win, slow motion) and a hold that the SDK's pause puts on it. The
  // loop runs at the hold while it is on; releasing it gives back the game's latest value.
  const engine::Time& Time() const { return time_; }
  double TimeScale() const { return time_.timeScale; }  // the scale the loop runs at
  // The time scale the game last asked for.
  double GameTimeScale() const { return gameTimeScale_; }
  // The game's time scale (0 freezes game time and fixed steps); applies at once unless a hold is on.
  void SetTimeScale(double scale);
  // The SDK's pause holds the loop at `scale` until released.
  void HoldTimeScale(double scale);
  // Ends the hold: the loop runs at the game's latest scale again.
  void ReleaseTimeScale();
  // Whether a hold is on.
  bool TimeScaleHeld() const { return timeScaleHeld_; }
  // The local wall clock ("now").
  WallClock& Clock() { return clock_; }

  // [SECTION] Sequences
  // The scheduler of every sequence.
  Scheduler& Sequences() { return *scheduler_; }

  // [SECTION] Platform state
  // This frame's input.
  engine::Input& Input() { return input_; }
  // Application and device facts.
  Application& App() { return app_; }
  // Application and device facts.
  const Application& App() const { return app_; }
  // The cursor the backend shows.
  engine::Cursor& Cursor() { return cursor_; }
  // The cursor the backend shows.
  const engine::Cursor& Cursor() const { return cursor_; }
  // The screen size.
  engine::Screen& Screen() { return screen_; }
  // The screen size.
  const engine::Screen& Screen() const { return screen_; }
  // Rendering quality.
  QualitySettings& Quality() { return quality_; }
  // Rendering quality.
  const QualitySettings& Quality() const { return quality_; }
  // Raised by backends; forwarded to every component. Focus loss and suspend flush the store.
  void SetFocus(bool hasFocus);
  // Raised by backends: the system suspends (true) or resumes the application; suspending flushes the store.
  void SetSuspended(bool suspended);

  // [SECTION] Data
  // The saved data (key/value store).
  KeyValueStore& Store() { return *store_; }
  // In a forked copy of the process (a trial the copy ends itself): the store becomes an empty
  // one in memory, the parent's database connection is left untouched (never closed or written
  // from the copy), and an error no longer ends the run.
  void PrepareForkedCopy();
  // Writes the store's changes now, waiting only a few milliseconds for another process's lock.
  // A failure is logged (once while it lasts), never thrown: the changes stay queued for the
  // next flush, so a full disk or a locked file cannot cut a game sequence short or stall a frame.
  void FlushStore();
  // While flushes fail, the reason the last one gave ("" once a flush succeeds again). A window
  // shows it on top of everything as StoreNotice().
  const std::string& StoreFailure() const { return storeFailure_; }
  // "Progress is not being saved: <reason>" while flushes fail, "" otherwise.
  std::string StoreNotice() const;
  // The flush at shutdown failed: the changes since the last good flush are gone. Run then
  // returns kExitChangesLost instead of 0 or 1.
  bool ChangesLost() const { return changesLost_; }
  // The exit code of a run whose last changes could not be saved.
  static constexpr int kExitChangesLost = 3;
  // The resource records of assets/Resources.
  engine::Resources& Resources() { return *resources_; }
  // The audio state.
  engine::Audio& Audio() { return audio_; }
  // The immediate-mode GUI and its recorded draw calls.
  engine::Gui& Gui() { return gui_; }
  // The asset folder.
  const std::string& AssetsPath() const { return app_.assetsPath; }

  // [SECTION] Services, one per type, created on first use
  // The service of type T, created (with this engine) on first use.
  template <class T>
  T& GetService() {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
      auto owned = std::make_unique<T>(*this);
      T& ref = *owned;
      services_.emplace(typeid(T), std::move(owned));
      serviceOrder_.push_back(&ref);
      return ref;
    }
    return static_cast<T&>(*it->second);
  }
  // The service of type T, or null when it was never created.
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // [SECTION] Start-up hooks (EngineConfig::startupHooks)
  // Runs the start-up hooks now, once (Run and the first LoadSceneNow do it).
  void RunStartupHooks();

  // Runs one callback of `c`; a failure is logged with the component and callback names and the
  // loop goes on (services that call components, like physics contacts, use it too).
  template <class F>
  void Guarded(Component& c, const char* callback, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportFailure(c, callback, e.what());
    }
  }
  // Logs a failed callback as an error naming the component and the callback.
  void ReportFailure(Component& c, const char* callback, const char* what);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneLoader;
  // [SECTION] Lifecycle steps (Lifecycle.cpp). The engine alone writes where an object or a
  // component is in its life: staged (built, with a handle, in no list, no callbacks), live
  // (in the lists), awoken, enabled, started, destroyed. Objects, components and the scene
  // loader ask for these steps; none of them sets a flag itself.
  // A new object: a handle, in no list yet.
  void StageObject(GameObject& o);
  // `c` attached to `o` with its first on/off switch (the scene file's "enabled"), a handle, no
  // callbacks yet. Returns it.
  Component& StageComponent(GameObject& o, std::unique_ptr<Component> c, bool enabled);
  // Staged objects (parents first) into the lists, then Awake and OnEnable where active, in
  // that order once all of them are live. Returns them in the same order.
  std::vector<GameObject*> Adopt(std::vector<std::unique_ptr<GameObject>> staged);
  // Frees staged objects that will not be used: their handles go, no callback runs.
  void DiscardStaged(std::vector<std::unique_ptr<GameObject>>& staged);
  // AddComponent on a live object: staged, listed, awoken when the object is active.
  void Attach(GameObject& o, std::unique_ptr<Component> c);
  // Component::SetEnabled: the switch, then Awake or OnEnable/OnDisable when that changes.
  void SetEnabled(Component& c, bool enabled);
  // GameObject::SetActive changed whether `o` is active in the hierarchy.
  void ActivationChanged(GameObject& o, bool nowActive);
  void Awaken(Component& c);
  void StartIfDue(Component& c);  // Start, once, the first frame it is awake, active and enabled
  void EnableCallbacks(Component& c, bool enable);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  // Sets kRuns of a listed component from its switch, its destruction and its object's place in
  // the hierarchy; for an object, of every component in its subtree that may have changed.
  void RefreshRuns(Component& c);
  void RefreshRuns(GameObject& o);
  void DestroyNow(GameObject* o);
  void NotifyDestroyed(Component& c);  // OnDisable and OnDestroy, for a component that woke
  void Release(Component& c);          // its sequences and its handle
  // Calls `f` on every woken, active and enabled component, guarded.
  template <class F>
  void ForEachActive(const char* callback, F&& f) {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = components_[i]; c && c->awoken_ && c->IsActiveAndEnabled())
        Guarded(*c, callback, [&] { f(*c); });
  }
  void ProcessDestroyQueue();
  void ApplySceneChange();
  void DrawErrorOnScreen();
  void DrawStoreNotice();
  void RunFixedSteps(double gameDelta);
  void FlushStoreIfDue();
  bool FlushStoreWaiting(std::chrono::milliseconds wait);  // false (and reported) when it failed
  void CompactLists();
  // A frame pass: `call` on every started, active and enabled component whose type has the
  // per-frame callback `callback` (a Component::FrameCallback bit), in list order.
  template <class F>
  void RunPass(std::uint8_t callback, F&& call);

  EngineConfig config_;
  std::uint64_t serial_;
  HandleTable handles_;
  std::vector<GameObject*> objects_;  // creation order; null once destroyed
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  // Beside each slot of components_: which passes may call it (Component::FrameCallback bits,
  // kAwaitsStart until it started, kRuns while it gets frame calls), so a pass skips the others
  // without touching them.
  std::vector<std::uint8_t> passes_;
  static constexpr std::uint8_t kAwaitsStart = 0x80;
  // Enabled, not destroyed, and its object active in the hierarchy (Component::IsActiveAndEnabled),
  // kept up to date by every step that changes one of them.
  static constexpr std::uint8_t kRuns = 0x40;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::uint64_t nextOrder_ = 1;
  bool listsDirty_ = false;

  std::string activeScene_;
  long scenesLoaded_ = 0;
  std::string pendingScene_;
  std::string errorOnScreen_;
  bool hooksRan_ = false;
  bool shutDown_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
  double fixedAccumulator_ = 0;
  double gameTimeScale_ = 1;
  bool timeScaleHeld_ = false;
  std::string storeFailure_;  // the last flush failure reported, until a flush succeeds
  double storeRetryAt_ = 0;   // real time before which the periodic flush does not try again
  bool changesLost_ = false;

  engine::Time time_;
  WallClock clock_;
  engine::Input input_;
  Application app_;
  engine::Cursor cursor_;
  engine::Screen screen_;
  QualitySettings quality_;
  engine::Audio audio_;
  engine::Gui gui_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<RetainedUi> ui_;
  Backend* backend_ = nullptr;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceOrder_;
};

}  // namespace engine
