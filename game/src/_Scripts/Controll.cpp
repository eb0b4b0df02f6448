/*
 * Picks one panel at scene start from the device the SDK reports and shows it; the other panel is
 * not touched here.
 */
#include "_Scripts/Controll.h"

#include "Master/TarsaSDK.h"
#include "_Scripts/SceneObjects.h"
#include "engine/Registry.h"

namespace game {

void Controll::Describe(engine::ComponentFields<Controll>& fields) {
  fields.Field("panelPc", &Controll::panelPc).Field("panelMobele", &Controll::panelMobele);
}

void Controll::Start() { Show(tarsa::TarsaSDK::Device()->IsMobile() ? panelMobele : panelPc); }

}  // namespace game
