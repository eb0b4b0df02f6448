#include "engine/Registry.h"
#include "ragdoll/RagdollPackage.h"

namespace ragdoll {

namespace {
// The rectangle and image fields every on-screen control shares with UiImage.
template <class T>
void ImageFields(engine::ComponentRegistry::Builder<T>& b) {
  b.template Field<engine::Vec2>("anchorMin", &T::anchorMin)
      .template Field<engine::Vec2>("anchorMax", &T::anchorMax)
      .template Field<engine::Vec2>("offsetMin", &T::offsetMin)
      .template Field<engine::Vec2>("offsetMax", &T::offsetMax)
      .template Field<bool>("raycastTarget", &T::raycastTarget)
      .template Field<std::string>("sprite", &T::sprite)
      .template Field<engine::Color>("color", &T::color)
      .template Field<float>("rotation", &T::rotation);
}
}  // namespace

void RegisterRagdollComponents() {
  engine::AnimatorLibrary::Register(kHumanoidController, HumanoidController());
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<Ragdoll>("Ragdoll")
      .Field("state", &Ragdoll::state)
      .Field("height", &Ragdoll::height)
      .Field("mass", &Ragdoll::mass)
      .Field("pinWeight", &Ragdoll::pinWeight)
      .Field("recoveryTime", &Ragdoll::recoveryTime)
      .Field("maxPinSpeed", &Ragdoll::maxPinSpeed)
      .Field("deadDrag", &Ragdoll::deadDrag)
      .Field("deadAngularDrag", &Ragdoll::deadAngularDrag)
      .Field("forwardContacts", &Ragdoll::forwardContacts)
      .Field("showLimbs", &Ragdoll::showLimbs)
      .Field("material", &Ragdoll::material)
      .Custom("headMaterial",
              [](engine::Component& c, const engine::Json& v, engine::LoadContext& ctx, const std::string& field) {
                engine::Material m;
                engine::FieldTraits<engine::Material>::Read(m, v, ctx, field);
                static_cast<Ragdoll&>(c).headMaterial = std::move(m);
              })
      .Field("animator", &Ragdoll::animator);
  r.Register<CharacterController>("CharacterController")
      .Field("moveSpeed", &CharacterController::moveSpeed)
      .Field("turnSpeed", &CharacterController::turnSpeed)
      .Field("jumpPower", &CharacterController::jumpPower)
      .Field("groundCheckDistance", &CharacterController::groundCheckDistance);
  r.Register<CharacterAnimation>("CharacterAnimation")
      .Field("character", &CharacterAnimation::character)
      .Field("animator", &CharacterAnimation::animator);
  r.Register<UserControl>("UserControl")
      .Field("isMobile", &UserControl::isMobile)
      .Field("character", &UserControl::character)
      .Field("joystick", &UserControl::joystick)
      .Field("cameraObject", &UserControl::cameraObject)
      .Field("jumpKey", &UserControl::jumpKey);
  r.Register<FollowCamera>("FollowCamera")
      .Field("target", &FollowCamera::target)
      .Field("isMobile", &FollowCamera::isMobile)
      .Field("lookPad", &FollowCamera::lookPad)
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("yaw", &FollowCamera::yaw)
      .Field("pitch", &FollowCamera::pitch)
      .Field("minPitch", &FollowCamera::minPitch)
      .Field("maxPitch", &FollowCamera::maxPitch)
      .Field("mouseSensitivity", &FollowCamera::mouseSensitivity)
      .Field("lookPadSensitivity", &FollowCamera::lookPadSensitivity)
      .Field("orbitButton", &FollowCamera::orbitButton)
      .Field("followSharpness", &FollowCamera::followSharpness)
      .Field("avoidObstacles", &FollowCamera::avoidObstacles)
      .Field("clearance", &FollowCamera::clearance)
      .Field("floorHeight", &FollowCamera::floorHeight);
  auto joystick = r.Register<OnScreenJoystick>("OnScreenJoystick");
  ImageFields(joystick);
  joystick.Field("handleRange", &OnScreenJoystick::handleRange)
      .Field("deadZone", &OnScreenJoystick::deadZone)
      .Field("handleSprite", &OnScreenJoystick::handleSprite)
      .Field("handleColor", &OnScreenJoystick::handleColor);
  auto pad = r.Register<OnScreenLookPad>("OnScreenLookPad");
  ImageFields(pad);
  pad.Field("sensitivity", &OnScreenLookPad::sensitivity);
}

}  // namespace ragdoll
