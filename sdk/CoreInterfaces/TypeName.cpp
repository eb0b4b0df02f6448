/*
 * Turns compiler type names into readable ones for error texts and log sources: the ABI demangler
 * yields the full name, then a scan drops the scope.
 */
#include "CoreInterfaces/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tarsa {
namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, so std::free releases it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // A name the demangler cannot read is still better shown raw than not at all.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string FullTypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string FullTypeName(std::type_index type) { return Demangle(type.name()); }

std::string_view StripScope(std::string_view fullName) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fullName.size(); ++i) {
    const char c = fullName[i];
    if (c == '<' || c == '(') {
      ++depth;
    } else if (c == '>' || c == ')') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
      // Each "::" at depth 0 moves the start, so the last one wins: "tarsa::Box<tarsa::Item>"
      // gives "Box<tarsa::Item>".
      start = i + 2;
      ++i;
    }
  }
  return fullName.substr(start);
}

// The copy is made while the temporary full name still lives.
std::string ShortTypeName(const std::type_info& type) { return std::string(StripScope(FullTypeName(type))); }

}  // namespace tarsa
