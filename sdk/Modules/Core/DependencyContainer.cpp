/*
 * Storing a type again replaces its earlier instance, while looking up an unregistered type
 * throws.
 */
#include "Modules/Core/DependencyContainer.h"

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/TypeName.h"

namespace tarsa {

void DependencyContainer::Store(std::type_index type, std::shared_ptr<void> instance) {
  container.insert_or_assign(type, std::move(instance));
}

std::shared_ptr<void> DependencyContainer::Lookup(std::type_index type) const {
  auto it = container.find(type);
  if (it == container.end()) throw InvalidOperationError("No registration for type " + FullTypeName(type) + " found.");
  // May be null: only a missing key throws, not a stored null instance.
  return it->second;
}

}  // namespace tarsa
