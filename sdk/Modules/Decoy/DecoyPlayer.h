// DecoyPlayer: a player who never signs in; asking only logs.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Player/IPlayer.h"

namespace tarsa {

class DecoyPlayer final : public IPlayer {
 public:
  explicit DecoyPlayer(std::shared_ptr<IEventAggregator> eventAggregator);

  bool IsAuthorized() const override { return false; }
  std::string Name() const override { return "Decoy Player"; }
  std::string Username() const override { return "username"; }
  std::string PlatformId() const override { return "decoy-id"; }
  std::string PlatformToken() const override { return "stub-bearer"; }
  // Logs "InvokeAuthorization is called."; the player stays unauthorized.
  void InvokeAuthorization() override;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
