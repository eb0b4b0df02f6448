// LogSender: the module a log line is sent on behalf of, named by its most derived class.
// Code in AdsWrapper that passes `this` for an AppodealAds object names "AppodealAds".
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace tarsa {

class LogSender {
 public:
  // Implicit on purpose: senders pass `this` (or the module's shared pointer) where a sender
  // is expected.
  template <class T>
  requires std::is_class_v<T> LogSender(const T* object)  // NOLINT
      : type_(object ? &typeid(*object) : nullptr) {}
  // The module a shared pointer holds.
  template <class T>
  requires std::is_class_v<T> LogSender(const std::shared_ptr<T>& object)  // NOLINT
      : LogSender(object.get()) {}

  // Whether there is a sender at all.
  bool Present() const { return type_ != nullptr; }
  // The short class name ("AppodealAds"). Throws MissingObjectError for an absent sender.
  std::string Name() const;

 private:
  const std::type_info* type_;
};

}  // namespace tarsa
