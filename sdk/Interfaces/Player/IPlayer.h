// IPlayer: the player's identity on the host platform.
#pragma once

#include <string>

namespace tarsa {

// The player as the platform knows them (the stand-by provider answers fixed values).
class IPlayerState {
 public:
  virtual ~IPlayerState() = default;
  // The player is signed in.
  virtual bool IsAuthorized() const = 0;
  // The name shown to other players.
  virtual std::string Name() const = 0;
  // The account name.
  virtual std::string Username() const = 0;
  // The platform's id of the player.
  virtual std::string PlatformId() const = 0;
  // A token that proves the identity to the game's own server. Never written to a log.
  virtual std::string PlatformToken() const = 0;
};

class IPlayer : public IPlayerState {
 public:
  // Asks the platform to sign the player in.
  virtual void InvokeAuthorization() = 0;
};

// Authorization outcomes for platform providers; nothing in the SDK implements or calls them.
class IPlayerCallbacks {
 public:
  virtual ~IPlayerCallbacks() = default;
  // Signing in has started.
  virtual void OnAuthorizationBegin() = 0;
  // The player is signed in.
  virtual void OnAuthorizationSuccess() = 0;
  // Signing in was cancelled or failed.
  virtual void OnAuthorizationCancel() = 0;
};

}  // namespace tarsa
