// How values from outside (data files, settings records, messages from a page or a script) are
// shown in error texts: escaped and cut short. A value of any size or content then gives one
// short, readable line: a 64 MiB text costs no 64 MiB message, a NUL does not end the message
// where a C string would, and bytes that are no UTF-8 neither reach a terminal raw nor make the
// JSON library throw while the message is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Data.h"

namespace engine {

// What of a value an error text shows, in bytes; the rest is left out with the value's size.
inline constexpr std::size_t kEchoMaxBytes = 200;

// `text` with control characters escaped (\n, \u0000 ...) and bytes that are not UTF-8 as \xNN,
// cut after kEchoMaxBytes with its whole size: "aaaa... (64 MiB)".
std::string EchoText(std::string_view text);
// `value` in compact JSON as dump() writes it, its texts echoed as above, cut after about
// kEchoMaxBytes with the number of entries of a list or object: "[1,2,3... (100000 entries)]".
std::string EchoJson(const Json& value);
// "2002 bytes", "12 KiB", "1 MiB", "64 MiB": the largest unit with 10 or more of it, or a whole one.
std::string ByteSizeText(std::uint64_t bytes);

}  // namespace engine
