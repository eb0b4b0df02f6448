// SignatureExtensions: a compact time stamp for remote-save providers to tell their sessions
// apart ("yy:MM:dd:HH:mm:ss:fff"; 5 March 2024 14:07:09.042 gives "24:03:05:14:07:09:042").
#pragma once

#include <chrono>
#include <string>

namespace tarsa {

class SignatureExtensions {
 public:
  // `dateTime` in local wall-clock time.
  static std::string ToSignature(std::chrono::system_clock::time_point dateTime);
};

}  // namespace tarsa
