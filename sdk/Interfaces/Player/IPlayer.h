// IPlayer: the player's identity on the host platform.
#pragma once

#include <string>

namespace tarsa {

class IPlayerState {
 public:
  virtual ~IPlayerState() = default;
  virtual bool IsAuthorized() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Username() const = 0;
  virtual std::string PlatformId() const = 0;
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
  virtual void OnAuthorizationBegin() = 0;
  virtual void OnAuthorizationSuccess() = 0;
  virtual void OnAuthorizationCancel() = 0;
};

}  // namespace tarsa
