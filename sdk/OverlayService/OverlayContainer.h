// OverlayContainer: the overlay's modules by type, and the stack they are drawn from.
//
//   container.Register<CountdownInterstitial>(countdown);
//   container.StackModule<CountdownInterstitial>();   // pushed; drawn after what is pushed later
//   container.DrawStack();                            // last pushed first, so it lies lowest
// Resolve and StackModule of a type never registered throw InvalidOperationError with
// "No registration for type {0} found.".
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "CoreInterfaces/Errors.h"
#include "OverlayService/BaseElements/OverlayModule.h"

namespace tarsa {

template <class M>
concept OverlayModuleType = std::is_base_of_v<OverlayModule, M>;

class OverlayContainer {
 public:
  // Stores `module` under M, replacing an earlier one (a stacked earlier one stays stacked).
  template <OverlayModuleType M>
  void Register(std::shared_ptr<M> module) {
    std::shared_ptr<OverlayModule> base = module;
    Put(typeid(M), std::shared_ptr<void>(module), std::move(base));
  }
  template <OverlayModuleType M>
  std::shared_ptr<M> Resolve() const {
    return std::static_pointer_cast<M>(Find(typeid(M)).concrete);
  }
  template <OverlayModuleType M>
  void StackModule() {
    drawStack.push_back(Find(typeid(M)).base);
  }
  void ClearStack() { drawStack.clear(); }
  // Draws every stacked module, top of the stack first.
  void DrawStack() const;
  void LocalizeModules(LanguageType language) const;
  void RecalculateModules(const ResponsiveValues& responsiveValues) const;

  std::size_t StackSize() const { return drawStack.size(); }

 private:
  // One registration: the module as its own type (for Resolve) and as a module (for the rest).
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> concrete;
    std::shared_ptr<OverlayModule> base;
  };
  void Put(std::type_index type, std::shared_ptr<void> concrete, std::shared_ptr<OverlayModule> base);
  const Entry& Find(std::type_index type) const;

  // concreteModules and baseModules of one registration share an entry; a handful of modules
  // is searched faster in a vector than hashed.
  std::vector<Entry> modules;
  std::vector<std::shared_ptr<OverlayModule>> drawStack;  // back = top
};

}  // namespace tarsa
