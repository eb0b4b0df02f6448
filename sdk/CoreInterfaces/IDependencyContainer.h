// The dependency container: one instance per declared type.
//
//   container.Register<IAds>(appodealAds);      // the key is IAds, whatever the instance's class
//   std::shared_ptr<IAds> ads = container.Resolve<IAds>();
//
// The key is always the type named at registration, so Register must be told it: the argument
// does not deduce it (registering an AppodealAds pointer as itself would file it under its
// concrete class, where Resolve<IAds> never looks).
#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

namespace tarsa {

// Instances by the type they were registered under.
class IDependencyContainer {
 public:
  virtual ~IDependencyContainer() = default;

  // Stores `instance` under T, silently replacing an earlier one. A null instance is stored as
  // such and resolves as null.
  template <class T>
  void Register(std::type_identity_t<std::shared_ptr<T>> instance) {
    Store(typeid(T), std::shared_ptr<void>(std::move(instance)));
  }

  // The instance stored under T. Throws InvalidOperationError
  // "No registration for type {0} found." with T's full C++ name.
  template <class T>
  std::shared_ptr<T> Resolve() const {
    return std::static_pointer_cast<T>(Lookup(typeid(T)));
  }

 protected:
  // Keeps `instance` under `type` (the implementation's side of Register).
  virtual void Store(std::type_index type, std::shared_ptr<void> instance) = 0;
  // The instance under `type`, or throws (the implementation's side of Resolve).
  virtual std::shared_ptr<void> Lookup(std::type_index type) const = 0;
};

}  // namespace tarsa
