// EnginePauseEvents: publishes PauseSharedEvent for the dispatcher's FocusChanged (source
// ApplicationFocus, held while focus is lost) and PauseChanged (source ApplicationPause, held
// while suspended) callbacks.
//
// Nothing else refers to the module once it is built: Create binds its handlers through a
// shared pointer, so the dispatcher's lists keep it alive for the rest of the run. It is
// therefore only ever destroyed after the lists have let go of it, and its destructor has no
// handlers left to remove (removing them from a list that is itself being torn down would not
// be safe either).
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "CoreInterfaces/IPauseEvents.h"

namespace tarsa {

class EnginePauseEvents final : public IPauseEvents {
  struct Token {};

 public:
  // Builds the module and adds its handlers to `eventDispatcher`.
  static std::shared_ptr<EnginePauseEvents> Create(std::shared_ptr<IEventAggregator> eventAggregator,
                                                   std::shared_ptr<IEventDispatcher> eventDispatcher);
  EnginePauseEvents(Token, std::shared_ptr<IEventAggregator> eventAggregator,
                    std::shared_ptr<IEventDispatcher> eventDispatcher);
  EnginePauseEvents(const EnginePauseEvents&) = delete;
  EnginePauseEvents& operator=(const EnginePauseEvents&) = delete;

  void OnFocusChanged(bool focus) override;
  void OnPauseChanged(bool pause) override;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IEventDispatcher> eventDispatcher;
};

}  // namespace tarsa
