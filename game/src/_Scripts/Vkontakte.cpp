/*
 * Shows the share button on one platform and passes its click to the SDK.
 */
#include "_Scripts/Vkontakte.h"

#include "Master/TarsaSDK.h"
#include "_Scripts/SceneObjects.h"
#include "engine/Registry.h"

namespace game {

void Vkontakte::Describe(engine::ComponentFields<Vkontakte>& fields) {
  fields.Field("buttonVK", &Vkontakte::buttonVK).Method("VkontakteClick", &Vkontakte::VkontakteClick);
}

void Vkontakte::Start() {
  // Nothing here hides the button, so the scene must keep it inactive for other platforms.
  if (tarsa::TarsaSDK::Platform()->Current() == tarsa::PlatformType::Web_VKontakte) Show(buttonVK);
}

void Vkontakte::VkontakteClick() { tarsa::TarsaSDK::Socials()->ShareThisGame(); }

}  // namespace game
