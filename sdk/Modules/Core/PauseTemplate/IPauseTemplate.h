// IPauseTemplate: the key under which the chosen pause template is registered. The template is
// driven entirely by the events it subscribes to, so the key needs no operations.
#pragma once

namespace tarsa {

class IPauseTemplate {
 public:
  virtual ~IPauseTemplate() = default;
};

}  // namespace tarsa
