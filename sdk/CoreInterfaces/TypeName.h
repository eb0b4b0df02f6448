// Readable C++ type names for error texts and log sources.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace tarsa {

// The type's full name as written in C++, namespaces included ("tarsa::IAds").
std::string FullTypeName(const std::type_info& type);
// The same for a type index.
std::string FullTypeName(std::type_index type);

// The name without its enclosing namespaces and classes ("IAds"). Template arguments stay
// as they are: "Box<tarsa::Item>".
std::string ShortTypeName(const std::type_info& type);

// Strips everything up to the last "::" that is not inside template or call brackets.
std::string_view StripScope(std::string_view fullName);

}  // namespace tarsa
