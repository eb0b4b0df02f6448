/*
 * Hands out preference containers by tag and turns their write requests into spaced remote writes.
 * A request event sets needsWrite, the per-frame loop sees it and starts WriteSequence, and the
 * platform's success event sets the flag that sequence waits for. The writeCooldown flag is held
 * from the start of a write to the end of its pause, which keeps writes from overlapping. Start
 * must run before any of this works, whereas containers can be used without it.
 */
#include "Modules/Common/PrefsWrapper.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

PrefsWrapper::PrefsWrapper(const std::shared_ptr<IEventAggregator>& bus, std::shared_ptr<IEventDispatcher> dispatcher)
    : eventAggregator(bus), eventDispatcher(std::move(dispatcher)) {
  if (!bus) throw MissingObjectError("PrefsWrapper needs an event bus.");
  if (!eventDispatcher) throw MissingObjectError("PrefsWrapper needs an event dispatcher.");
}

// Only a wrapper whose Start got as far as the loop has a handle to stop, hence the test on
// lifetimeLoop.
PrefsWrapper::~PrefsWrapper() {
  if (auto bus = eventAggregator.lock()) {
    bus->Unsubscribe<PrefsPlatformEvent>(*this);
    bus->Unsubscribe<PrefsScopeEvent>(*this);
  }
  // A write sequence still running is left alone; it ends by itself once it finds us gone.
  if (lifetimeLoop) eventDispatcher->StopSequence(lifetimeLoop);
}

void PrefsWrapper::Start() {
  if (started) throw InvalidOperationError("PrefsWrapper.Start was already called.");
  started = true;
  // Taken before subscribing, so an object not owned by a shared pointer fails here with no
  // subscription made.
  std::shared_ptr<PrefsWrapper> self = shared_from_this();  // throws bad_weak_ptr when not shared
  if (auto bus = eventAggregator.lock()) {
    bus->Subscribe<PrefsPlatformEvent>(self);
    bus->Subscribe<PrefsScopeEvent>(self);
  }
  waitCooldown = engine::WaitRealSeconds{WriteCooldownSeconds()};
  // The wait conditions are stored in the wrapper itself, so a strong pointer captured in them
  // would keep it alive forever. They also report true once the wrapper is gone, which lets a
  // waiting sequence resume and end.
  std::weak_ptr<PrefsWrapper> weak = self;
  waitResolve = engine::WaitUntil{[weak] {
    auto s = weak.lock();
    return !s || s->resolveSuccess;
  }};
  waitWrite = engine::WaitUntil{[weak] {
    auto s = weak.lock();
    return !s || s->writeSuccess;
  }};
  lifetimeLoop = eventDispatcher->StartSequence(LifetimeLoop(weak));
}

void PrefsWrapper::Log(const std::string& message) {
  if (auto bus = eventAggregator.lock()) bus->Publish(LoggerSharedEvent::CreateMessage(this, message));
}

// [SECTION] Sequences

engine::Routine PrefsWrapper::LifetimeLoop(std::weak_ptr<PrefsWrapper> weak) {
  for (;;) {
    {
      // The strong pointer lives only in this block. Held across the wait below, it would keep the
      // wrapper alive from frame to frame and the destructor would never run.
      std::shared_ptr<PrefsWrapper> self = weak.lock();
      if (!self) co_return;
      if (!self->writeCooldown && self->needsWrite) {
        // Set before the sequence starts, so the next frame cannot start a second one while
        // needsWrite is still true.
        self->writeCooldown = true;
        // The handle is not kept: a running write is never stopped from outside.
        (void)self->eventDispatcher->StartSequence(WriteSequence(weak));
      }
    }
    co_await engine::WaitNextFrame{};
  }
}

engine::Routine PrefsWrapper::WriteSequence(std::weak_ptr<PrefsWrapper> weak) {
  // Local copies, because the waits happen while no strong pointer is held and the wrapper's own
  // members may be gone by then.
  engine::WaitUntil waitWrite;
  engine::WaitRealSeconds waitCooldown{0};
  {
    std::shared_ptr<PrefsWrapper> self = weak.lock();
    if (!self) co_return;
    waitWrite = self->waitWrite;
    waitCooldown = self->waitCooldown;
    self->Log("Writing prefs to the server.");
    if (InsideEditor()) {
      if (auto bus = self->eventAggregator.lock()) bus->Publish(PrefsMasterEvent::writePrefsSuccess);
    } else {
      self->WritePrefsExtern();
    }
  }
  // Resumes when writeSuccess is set or the wrapper is gone, so the lock is taken again and tested
  // afterwards.
  co_await waitWrite;
  {
    std::shared_ptr<PrefsWrapper> self = weak.lock();
    if (!self) co_return;
    self->Log("Prefs written successfully.");
    // Cleared before the cooldown, not after it: a request that arrives during the pause sets the
    // flag again and survives until the loop may write.
    self->needsWrite = false;
  }
  co_await waitCooldown;
  {
    std::shared_ptr<PrefsWrapper> self = weak.lock();
    if (!self) co_return;
    self->Log("Write cooldown is done.");
    // Reset before writeCooldown opens the way for the next sequence, which would otherwise see
    // the old success and not wait for its own answer.
    self->writeSuccess = false;
    self->writeCooldown = false;
  }
}

// [SECTION] Events

void PrefsWrapper::OnEvent(const PrefsPlatformEvent& e) {
  if (e == PrefsPlatformEvent::resolvePrefsSuccess)
    resolveSuccess = true;
  else if (e == PrefsPlatformEvent::writePrefsSuccess)
    writeSuccess = true;
}

void PrefsWrapper::OnEvent(const PrefsScopeEvent& e) {
  if (e == PrefsScopeEvent::writePrefsRequest) needsWrite = true;
}

// [SECTION] Containers

IPrefsContainer& PrefsWrapper::Item(const std::string& containerTag) {
  // A container is created once per tag and then reused. The null test comes before the insertion,
  // so a failed creation leaves no entry and the next call tries again.
  auto it = containers.find(containerTag);
  if (it == containers.end()) {
    std::shared_ptr<IPrefsContainer> created = CreateContainer(containerTag);
    if (!created) throw MissingObjectError("CreateContainer returned no container for \"" + containerTag + "\".");
    it = containers.emplace(containerTag, std::move(created)).first;
  }
  return *it->second;
}

// This and the operations below act on the default container only, which the first of them to be
// called creates through Item.
bool PrefsWrapper::GetBool(const std::string& key, bool defaultValue) { return Default().GetBool(key, defaultValue); }
bool PrefsWrapper::SetBool(const std::string& key, bool writeValue, bool important) {
  return Default().SetBool(key, writeValue, important);
}
std::int32_t PrefsWrapper::GetInt(const std::string& key, std::int32_t defaultValue) {
  return Default().GetInt(key, defaultValue);
}
bool PrefsWrapper::SetInt(const std::string& key, std::int32_t writeValue, bool important) {
  return Default().SetInt(key, writeValue, important);
}
float PrefsWrapper::GetFloat(const std::string& key, float defaultValue) {
  return Default().GetFloat(key, defaultValue);
}
bool PrefsWrapper::SetFloat(const std::string& key, float writeValue, bool important) {
  return Default().SetFloat(key, writeValue, important);
}
std::string PrefsWrapper::GetString(const std::string& key, const std::string& defaultValue) {
  return Default().GetString(key, defaultValue);
}
bool PrefsWrapper::SetString(const std::string& key, const std::string& writeValue, bool important) {
  return Default().SetString(key, writeValue, important);
}
// Containers under other tags are not saved by this; each needs its own Save through Item.
void PrefsWrapper::Save() { Default().Save(); }
bool PrefsWrapper::HasKey(const std::string& key) { return Default().HasKey(key); }
void PrefsWrapper::DeleteKey(const std::string& key) { Default().DeleteKey(key); }
void PrefsWrapper::DeleteAll() { Default().DeleteAll(); }
bool PrefsWrapper::ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) {
  return Default().ReadObject(key, read);
}
bool PrefsWrapper::SetObjectJson(const std::string& key, const std::string& json, bool important) {
  return Default().SetObjectJson(key, json, important);
}

}  // namespace tarsa
