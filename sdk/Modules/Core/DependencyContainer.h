// DependencyContainer: a map from a declared type to one instance (see IDependencyContainer).
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "CoreInterfaces/IDependencyContainer.h"

namespace tarsa {

class DependencyContainer final : public IDependencyContainer {
 public:
  // Whether anything (even a null instance) is stored under T.
  template <class T>
  bool Contains() const {
    return container.contains(typeid(T));
  }

 protected:
  void Store(std::type_index type, std::shared_ptr<void> instance) override;
  std::shared_ptr<void> Lookup(std::type_index type) const override;

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> container;
};

}  // namespace tarsa
