// Value names of the engine's enumerations, one table next to each enumeration, so scene files,
// settings readers and messages all use the same names:
//
//   template <> struct engine::EnumNames<engine::Primitive> {
//     static constexpr std::pair<engine::Primitive, const char*> values[] = {{engine::Primitive::Box, "Box"}, ...};
//   };
#pragma once

#include <utility>

namespace engine {

template <class E>
struct EnumNames;

}  // namespace engine
