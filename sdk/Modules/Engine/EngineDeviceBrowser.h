// EngineDeviceBrowser: opens a URL outside the game through the engine, which hands it to the
// desktop's opener as a single argument (never a shell command line).
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Device/IDeviceBrowser.h"

namespace tarsa {

class EngineDeviceBrowser final : public IDeviceBrowser {
 public:
  explicit EngineDeviceBrowser(std::shared_ptr<IEventAggregator> eventAggregator);

  // Logs "Open URL {url}." and asks the engine to open it.
  void OpenURL(const std::string& targetURL) override;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
