// EventHandler: one (object, operation) entry of a dispatcher handler list.
//
//   dispatcher.AddGuiPass(EventHandler<>::Bind(this, &Overlay::DrawGui));       // does not own
//   dispatcher.AddFocusChanged(EventHandler<bool>::Bind(module, &M::OnFocus));  // owns `module`
//   dispatcher.RemoveGuiPass(EventHandler<>::Bind(this, &Overlay::DrawGui));    // a fresh one matches
//
// Two handlers are equal when they name the same object and the same operation, so removal
// needs no stored token. A handler bound through a shared pointer keeps its object alive for
// as long as it is in a list: a module with no other owner lives through its handlers.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace tarsa {

template <class... Args>
class EventHandler {
 public:
  // A member operation of an object the caller keeps alive (it removes the handler before the
  // object dies, typically in its destructor).
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  static EventHandler Bind(T* object, M operation) {
    EventHandler h(MostDerived(object), operation);
    h.call_ = [object, operation](Args... args) { (object->*operation)(args...); };
    return h;
  }
  // A member operation of a shared object; the handler holds it.
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  static EventHandler Bind(std::shared_ptr<T> object, M operation) {
    EventHandler h(MostDerived(object.get()), operation);
    h.owner_ = object;
    h.call_ = [raw = object.get(), operation](Args... args) { (raw->*operation)(args...); };
    return h;
  }
  // A free function; its object is "none".
  static EventHandler Bind(void (*function)(Args...)) {
    EventHandler h(nullptr, function);
    h.call_ = function;
    return h;
  }

  // Calls the bound operation on its object.
  void operator()(Args... args) const { call_(args...); }

  // Same object and same operation.
  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a.object_ == b.object_ && a.operationType_ == b.operationType_ && a.operation_ == b.operation_;
  }

 private:
  // An operation's identity: its pointer's type and bytes (pointers to members of different
  // classes cannot be compared directly; their bytes can, within one type).
  using OperationBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  template <class M>
  EventHandler(const void* object, M operation) : object_(object), operationType_(typeid(M)) {
    static_assert(sizeof(M) <= sizeof(OperationBytes), "operation pointer too large");
    std::memcpy(operation_.data(), &operation, sizeof(M));
  }

  // One object seen through different bases is still one object.
  template <class T>
  static const void* MostDerived(T* object) {
    if constexpr (std::is_polymorphic_v<T>)
      return object ? dynamic_cast<const void*>(object) : nullptr;
    else
      return object;
  }

  const void* object_;
  std::type_index operationType_;
  OperationBytes operation_{};
  std::shared_ptr<void> owner_;
  std::function<void(Args...)> call_;
};

}  // namespace tarsa
