#include "_Scripts/Controll.h"

#include "Master/TarsaSDK.h"

namespace game {

void Controll::Start() {
  auto& panel = tarsa::TarsaSDK::Device()->IsMobile() ? panelMobele : panelPc;
  if (auto* o = panel.Get()) o->SetActive(true);
}

}  // namespace game
