#include "engine/Engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "RetainedUi.h"
#include "SceneLoader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

}  // namespace

Engine& Engine::Current() {
  if (!g_current)
    throw std::logic_error(
        "no engine is running: create an engine::Engine first (Engine::CurrentOrNull asks without throwing)");
  return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

namespace {
std::uint64_t g_nextSerial = 1;
// Real seconds between tries of the periodic flush after it failed.
constexpr double kStoreRetrySeconds = 1.0;
// How long the flush at shutdown waits for another process's lock on the store.
constexpr std::chrono::milliseconds kShutdownStoreWait{2000};
}  // namespace

void Engine::ReportFailure(Component& c, const char* callback, const char* what) {
  const std::string& type = c.TypeName();
  Log::Error((type.empty() ? std::string("component") : type) + "." + callback + " on '" + c.Object().Name() +
             "' failed: " + what);
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), serial_(g_nextSerial++) {
  if (g_current)
    throw std::logic_error(
        "an engine is already running: one engine at a time; destroy the running one before creating another");
  g_current = this;
  RegisterCoreComponents();
  app_.isEditor = config_.editor;
  if (app_.isEditor) app_.platform = RuntimePlatform::LinuxEditor;
  app_.assetsPath = config_.assetsPath;
  // Absolute from the start: files in it are fetched as file URLs, which have no relative form.
  std::error_code ec;
  std::filesystem::path streaming = std::filesystem::absolute(std::filesystem::path(config_.assetsPath), ec);
  app_.streamingAssetsPath =
      ec ? config_.assetsPath + "/StreamingAssets" : (streaming / "StreamingAssets").lexically_normal().string();
  app_.dataPath = config_.dataPath;
  store_ =
      config_.dataPath.empty() ? std::make_unique<KeyValueStore>() : std::make_unique<KeyValueStore>(config_.dataPath);
  resources_ = std::make_unique<engine::Resources>(config_.assetsPath + "/Resources");
  scheduler_ = std::make_unique<Scheduler>(time_);
  loader_ = std::make_unique<SceneLoader>(*this);
  ui_ = std::make_unique<RetainedUi>(*this);
}

Engine::~Engine() {
  Shutdown();
  scheduler_.reset();
  services_.clear();
  owned_.clear();
  g_current = nullptr;
}

// [SECTION] Objects

GameObject* Engine::CreateObject(std::string name) {
  std::vector<std::unique_ptr<GameObject>> staged;
  staged.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  StageObject(*staged.front());
  return Adopt(std::move(staged)).front();
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  object->destroyed_ = true;
  destroyQueue_.push_back(object);
  for (GameObject* child : object->children_) Destroy(child);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.push_back(component);
  component->destroyed_ = true;
  RefreshRuns(*component);
  component->object_->ForgetLookups();
  ui_->Destroying(component);
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.rfind('/');
  std::string_view leaf = slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(slash + 1);
  for (GameObject* o : objects_) {
    if (!o || o->destroyed_ || o->Name() != leaf) continue;
    if (slash == std::string_view::npos) return o;
    GameObject* p = o->Parent();
    if (p && Find(nameOrPath.substr(0, slash)) == p) return o;
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (GameObject* o : objects_)
    if (o && !o->destroyed_ && o->Tag() == tag && o->ActiveInHierarchy()) return o;
  return nullptr;
}

GameObject* Engine::Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation) {
  if (prefab.name.empty() || prefab.name.find("..") != std::string::npos)
    throw DataError("no template named '" + prefab.name + "'");
  std::string file = app_.assetsPath + "/prefabs/" + prefab.name + ".json";
  Json def = ReadJsonFile(file);
  auto staged = loader_->BuildObject(def, file);
  GameObject* root = staged.objects.front().get();
  root->GetTransform().localPosition = position;
  root->GetTransform().localRotation = rotation;
  root->templateName_ = prefab.name;
  return loader_->Commit(std::move(staged)).front();
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation) {
  const Json* def = loader_->DefinitionOf(original);
  if (!def) throw DataError("object '" + original.Name() + "' was made in code and has no definition to copy");
  auto staged = loader_->BuildObject(*def, loader_->FileOf(original));
  GameObject* root = staged.objects.front().get();
  root->GetTransform().localPosition = position;
  root->GetTransform().localRotation = rotation;
  root->templateName_ = original.templateName_;
  return loader_->Commit(std::move(staged)).front();
}

void Engine::NotifyDestroyed(Component& c) {
  if (!c.awoken_) return;  // a component that never woke gets no OnDestroy
  EnableCallbacks(c, false);
  Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void Engine::Release(Component& c) {
  scheduler_->StopOwnedBy(c.id_);
  handles_.Retire(c.id_);
}

void Engine::DestroyNow(GameObject* o) {
  for (auto& c : o->components_) NotifyDestroyed(*c);
  for (Service* s : serviceOrder_) s->ObjectDestroyed(*o);
  for (auto& c : o->components_) Release(*c);
  handles_.Retire(o->id_);
  if (o->parent_) std::erase(o->parent_->children_, o);
  for (GameObject* child : o->children_) child->parent_ = nullptr;
  loader_->Forget(*o);
}

void Engine::ProcessDestroyQueue() {
  // Components destroyed on their own, on objects that stay.
  while (!componentDestroyQueue_.empty()) {
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : queue) {
      GameObject* o = c->object_;
      if (o->destroyed_) continue;  // goes with its object
      NotifyDestroyed(*c);
      Release(*c);
      RemoveFromLists(c);
      std::erase_if(o->components_, [c](auto& p) { return p.get() == c; });
      o->ForgetLookups();
    }
  }
  // OnDestroy may destroy more objects: keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : queue) DestroyNow(o);
    for (GameObject* o : queue) {
      for (auto& c : o->components_) RemoveFromLists(c.get());
      if (o->listIndex_ < objects_.size() && objects_[o->listIndex_] == o) objects_[o->listIndex_] = nullptr;
    }
    std::erase_if(owned_, [](auto& p) { return p->destroyed_; });
    listsDirty_ = true;
  }
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  std::erase(objects_, nullptr);
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->listIndex_ = i;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c) continue;
    c->listIndex_ = kept;
    components_[kept] = c;
    passes_[kept++] = passes_[i];
  }
  components_.resize(kept);
  passes_.resize(kept);
  ui_->Compact();
  listsDirty_ = false;
}

// [SECTION] Scenes

bool Engine::SceneExists(const std::string& name) const {
  std::error_code ec;  // a name the file system refuses is a scene that does not exist
  return std::filesystem::is_regular_file(app_.assetsPath + "/scenes/" + name + ".json", ec);
}

void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::LoadSceneNow(const std::string& name) {
  RunStartupHooks();
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    throw DataError("scene name '" + name + "' is not a plain name");
  std::string file = app_.assetsPath + "/scenes/" + name + ".json";
  std::error_code ec;
  if (!SceneExists(name) && !std::filesystem::exists(file, ec))
    throw DataError("no scene named '" + name + "': " + file + " does not exist");
  Json scene = ReadJsonFile(file);  // a folder, a device or a pipe in its place is refused here
  auto staged = loader_->BuildScene(scene, file);  // throws with the current scene untouched
  auto survives = [](const GameObject* o) {
    for (; o; o = o->Parent())
      if (o->SurvivesSceneChange()) return true;
    return false;
  };
  for (GameObject* o : objects_)
    if (o && !o->destroyed_ && !survives(o)) Destroy(o);
  ProcessDestroyQueue();
  CompactLists();
  activeScene_ = name;
  ++scenesLoaded_;
  time_.sceneLoadTime = time_.time;
  // A scene starts as the SDK's audio module last asked (audible by default) whatever the last
  // scene left behind (a win mutes, a pause menu pauses); an SDK hold still in force stays on top.
  audio_.SetGameListener(audio_.SceneStartListener());
  loader_->Commit(std::move(staged));
  if (backend_) backend_->SceneLoaded(*this);
}

void Engine::ApplySceneChange() {
  if (pendingScene_.empty()) return;
  std::string name = std::exchange(pendingScene_, {});
  try {
    LoadSceneNow(name);
  } catch (const DataError& e) {
    // The current scene stays as it was (nothing of the new one is left behind).
    ReportError("cannot load scene '" + name + "': " + e.what());
  }
}

// [SECTION] Errors

void Engine::ReportError(const std::string& message) {
  Log::Error(message);
  ShowError(message);
}

void Engine::ShowError(const std::string& message) {
  errorOnScreen_ = message;
  if (config_.quitOnError) Quit(2);
}

void Engine::DrawErrorOnScreen() {
  // Above every other layer, so that it can always be read and closed.
  GuiLayerScope top(gui_, ScreenLayer::Development);
  const float width = static_cast<float>(screen_.width), height = static_cast<float>(screen_.height);
  const float fontSize = std::max(16.0f, std::min(width, height) / 36);
  const Rect panel{width * 0.08f, height * 0.25f, width * 0.84f, height * 0.5f};
  GuiStyle text;
  text.fontSize = fontSize;
  text.padding = {fontSize, fontSize, fontSize, fontSize};
  text.background = {0.32f, 0.04f, 0.04f, 0.94f};
  text.alignment = TextAnchor::UpperLeft;
  gui_.Box(panel, "Error\n\n" + errorOnScreen_, text);
  GuiStyle button;
  button.fontSize = fontSize;
  button.background = {0.12f, 0.12f, 0.12f, 1};
  const float buttonWidth = fontSize * 6, buttonHeight = fontSize * 2.2f;
  const Rect close{panel.x + panel.width - buttonWidth - fontSize, panel.y + panel.height - buttonHeight - fontSize,
                   buttonWidth, buttonHeight};
  if (gui_.Button(close, "Close", button)) errorOnScreen_.clear();
}

void Engine::DrawStoreNotice() {
  // On the top layer, a strip along the top edge: it covers little of the game, which goes on.
  GuiLayerScope top(gui_, ScreenLayer::Development);
  const float width = static_cast<float>(screen_.width), height = static_cast<float>(screen_.height);
  const float fontSize = std::max(14.0f, std::min(width, height) / 48);
  GuiStyle text;
  text.fontSize = fontSize;
  text.padding = {fontSize * 0.6f, fontSize * 0.6f, fontSize * 0.4f, fontSize * 0.4f};
  text.background = {0.45f, 0.22f, 0.02f, 0.92f};
  text.alignment = TextAnchor::MiddleLeft;
  gui_.Box({0, 0, width, fontSize * 2.4f}, StoreNotice(), text);
}

std::string Engine::StoreNotice() const {
  return storeFailure_.empty() ? std::string() : "Progress is not being saved: " + storeFailure_;
}

// [SECTION] Start-up hooks

void Engine::RunStartupHooks() {
  if (hooksRan_) return;
  hooksRan_ = true;
  for (auto& hook : config_.startupHooks) hook(*this);
}

// [SECTION] Time

void Engine::SetTimeScale(double scale) {
  gameTimeScale_ = scale < 0 ? 0 : scale;
  if (!timeScaleHeld_) time_.timeScale = gameTimeScale_;
}

void Engine::HoldTimeScale(double scale) {
  timeScaleHeld_ = true;
  time_.timeScale = scale < 0 ? 0 : scale;
}

void Engine::ReleaseTimeScale() {
  timeScaleHeld_ = false;
  time_.timeScale = gameTimeScale_;
}

// [SECTION] Loop

void Engine::SetBackend(Backend* backend) {
  backend_ = backend;
  if (!backend_) return;
  const bool systemClock = backend_->WallClockIsSystemClock();
  if (clock_.FollowsSystemClock() != systemClock) clock_.FollowSystemClock(systemClock);
  backend_->Attach(*this);
}

void Engine::SetFocus(bool hasFocus) {
  if (app_.hasFocus == hasFocus) return;
  app_.hasFocus = hasFocus;
  if (!hasFocus) FlushStore();
  ForEachActive("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SetSuspended(bool suspended) {
  if (app_.suspended == suspended) return;
  app_.suspended = suspended;
  if (suspended) FlushStore();
  ForEachActive("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(suspended); });
}

template <class F>
void Engine::RunPass(std::uint8_t callback, F&& call) {
  // Decided from passes_ alone: with many components, reading each one (and its object) only to
  // find that it does not run would wait on memory for every one of them.
  const std::uint8_t due = callback | kRuns;
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i)
    if ((passes_[i] & (due | kAwaitsStart)) == due) call(*components_[i]);
}

void Engine::RunFixedSteps(double gameDelta) {
  fixedAccumulator_ += gameDelta;
  if (time_.timeScale <= 0) return;
  double frameTime = time_.time, frameDelta = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = engine::Time::kFixedDelta;
  // The tolerance keeps 0.02-steps from losing one to rounding (50 steps per game second).
  while (fixedAccumulator_ >= engine::Time::kFixedDelta - 1e-9) {
    fixedAccumulator_ -= engine::Time::kFixedDelta;
    time_.fixedTime += engine::Time::kFixedDelta;
    time_.time = time_.fixedTime;
    RunPass(Component::kFixedUpdate, [this](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
    for (Service* s : std::vector<Service*>(serviceOrder_)) s->FixedStep(engine::Time::kFixedDelta);
  }
  time_.inFixedStep = false;
  time_.time = frameTime;
  time_.deltaTime = frameDelta;
}

void Engine::RunFrame() {
  RunStartupHooks();
  const double elapsed = std::max(backend_ ? backend_->BeginFrame(*this) : 1.0 / 60.0, 0.0);
  // A stall runs at most one second of real time at once; "now" still moves by all of it.
  double real = std::min(elapsed, 1.0);
  double game = std::min(real, engine::Time::kMaxFrameDelta) * time_.timeScale;
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  time_.deltaTime = game;
  time_.time += game;
  clock_.Advance(elapsed);

  ui_->DispatchInput();
  RunFixedSteps(game);

  // Each pass reads the compact passes_ first and touches only the components it calls.
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!(passes_[i] & kAwaitsStart)) continue;
    Component* c = components_[i];
    StartIfDue(*c);
    if (c->started_) passes_[i] &= static_cast<std::uint8_t>(~kAwaitsStart);  // Start may add: index again
  }
  RunPass(Component::kUpdate, [this](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
  scheduler_->Step();
  RunPass(Component::kLateUpdate, [this](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });

  FlushStoreIfDue();
  if (AudioBackend* a = audio_.Backend()) a->Update(audio_);
  if (backend_) backend_->Render(*this);

  gui_.BeginPass(input_);
  // A component without its own OnGui draws nothing; the layer it would set is set again by
  // the next one that draws, and the retained UI's pass sets its own.
  RunPass(Component::kOnGui, [this](Component& c) {
    gui_.SetLayer(c.GuiLayer());
    Guarded(c, "OnGui", [&] { c.OnGui(); });
  });
  ui_->Paint();
  if (!storeFailure_.empty()) DrawStoreNotice();
  if (!errorOnScreen_.empty()) DrawErrorOnScreen();
  gui_.EndPass();
  if (backend_) backend_->EndFrame(*this);

  for (Service* s : std::vector<Service*>(serviceOrder_)) s->EndOfFrame();
  app_.ReapUrlOpeners();
  ProcessDestroyQueue();
  ApplySceneChange();
  CompactLists();
}

void Engine::FlushStoreIfDue() {
  if (!store_->Dirty()) return;
  store_->MarkChangeTime(time_.unscaledTime);
  // Flushed half a second after the first unsaved change: within a second, as promised.
  if (time_.unscaledTime - store_->DirtySince() < 0.5) return;
  // After a failure (another process holding the file, a full disk) the next try waits a
  // while instead of coming back every frame.
  if (time_.unscaledTime < storeRetryAt_) return;
  FlushStore();
}

void Engine::PrepareForkedCopy() {
  (void)store_.release();  // the parent's: closing it here would checkpoint and unlock its files
  store_ = std::make_unique<KeyValueStore>();
  config_.quitOnError = false;
}

void Engine::FlushStore() { (void)FlushStoreWaiting(KeyValueStore::kFlushWait); }

bool Engine::FlushStoreWaiting(std::chrono::milliseconds wait) {
  try {
    if (store_->Flush(wait) == KeyValueStore::Flushed::FileRemade)
      Log::Warning("store '" + store_->Path() +
                   "' was gone from its path (the data folder removed?): made again with every entry the game holds");
  } catch (const StoreError& e) {
    // The changes stay pending for the next try. A failure is reported once, not on every
    // try: a lock held for minutes would otherwise fill the log.
    if (storeFailure_ != e.what()) Log::Error(e.what());
    storeFailure_ = e.what();
    storeRetryAt_ = time_.unscaledTime + kStoreRetrySeconds;
    return false;
  }
  if (!storeFailure_.empty()) Log::Info("store '" + store_->Path() + "' is written again");
  storeFailure_.clear();
  return true;
}

int Engine::Run() {
  RunStartupHooks();
  if (activeScene_.empty() && !config_.startScene.empty()) LoadSceneNow(config_.startScene);
  while (!quit_ && !(backend_ && backend_->ShouldQuit(*this))) RunFrame();
  Shutdown();
  // An error that ended the run (2) says more than the lost changes that come with it.
  if (changesLost_ && exitCode_ != 2) exitCode_ = kExitChangesLost;
  return exitCode_;
}

void Engine::Quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (GameObject* o : objects_)
    if (o && !o->destroyed_) Destroy(o);
  ProcessDestroyQueue();
  CompactLists();
  scheduler_->StopAll();
  // No frame is waiting any more: the last flush may wait for a lock much longer than one in a frame.
  if (!FlushStoreWaiting(kShutdownStoreWait)) {
    changesLost_ = true;
    Log::Error("store '" + store_->Path() + "': the changes made since the last flush are lost");
  }
  if (backend_) backend_->Detach(*this);
}

}  // namespace engine
