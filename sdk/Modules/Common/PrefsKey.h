// Keys of saved preferences. A key becomes a member name of its container's JSON record, and
// that record holds UTF-8 text only: a key that is not valid UTF-8 would be written with U+FFFD
// in place of its bad bytes, so two such keys could turn into one and a value would be lost at
// the next load. Every container's writes refuse them instead.
#pragma once

#include <string_view>

namespace tarsa {

// Throws std::invalid_argument when `key` is not valid UTF-8. The message shows the key with
// every byte outside printable ASCII written as \xNN.
void RequireValidPrefsKey(std::string_view key);

}  // namespace tarsa
