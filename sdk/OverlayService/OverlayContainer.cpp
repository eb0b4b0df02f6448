/*
 * Finds modules by a linear search over their type and draws the stack from its top down.
 * Localizing and recalculating go through the registrations instead, so they reach registered
 * modules whether stacked or not.
 */
#include "OverlayService/OverlayContainer.h"

#include "CoreInterfaces/TypeName.h"

namespace tarsa {

// Overwrites in place, so a type has one entry. A replaced module that is still stacked keeps
// drawing but is no longer localized or recalculated here.
void OverlayContainer::Put(std::type_index type, std::shared_ptr<void> concrete, std::shared_ptr<OverlayModule> base) {
  for (Entry& e : modules)
    if (e.type == type) {
      e.concrete = std::move(concrete);
      e.base = std::move(base);
      return;
    }
  modules.push_back({type, std::move(concrete), std::move(base)});
}

// The reference lasts only until the next Put, which may move the entries.
const OverlayContainer::Entry& OverlayContainer::Find(std::type_index type) const {
  for (const Entry& e : modules)
    if (e.type == type) return e;
  throw InvalidOperationError("No registration for type " + FullTypeName(type) + " found.");
}

void OverlayContainer::DrawStack() const {
  // By index from the top, without a copy: a click handler that changes the stack only cuts
  // this pass short.
  for (std::size_t i = drawStack.size(); i-- > 0;)
    if (i < drawStack.size()) drawStack[i]->Draw();
}

void OverlayContainer::LocalizeModules(LanguageType language) const {
  for (const Entry& e : modules) e.base->Localize(language);
}

void OverlayContainer::RecalculateModules(const ResponsiveValues& responsiveValues) const {
  for (const Entry& e : modules) e.base->Recalculate(responsiveValues);
}

}  // namespace tarsa
