#include "_Scripts/Vkontakte.h"

#include "Master/TarsaSDK.h"

namespace game {

void Vkontakte::Start() {
  if (tarsa::TarsaSDK::Platform()->Current() == tarsa::PlatformType::Web_VKontakte)
    if (auto* b = buttonVK.Get()) b->SetActive(true);
}

void Vkontakte::VkontakteClick() { tarsa::TarsaSDK::Socials()->ShareThisGame(); }

}  // namespace game
