/*
 * Start launches Shoot as a sequence that waits, fires by showing two objects, then switches the
 * aiming line off.
 */
#include "_Scripts/ShooterControll.h"

#include "_Scripts/SceneObjects.h"
#include "engine/Registry.h"

namespace game {

void ShooterControll::Describe(engine::ComponentFields<ShooterControll>& fields) {
  fields.Field("gunSound", &ShooterControll::gunSound)
      .Field("bulletVelocity", &ShooterControll::bulletVelocity)
      .Field("lineRenderer", &ShooterControll::lineRenderer)
      .Field("timeToShoot", &ShooterControll::timeToShoot)
      .Field("timeQuest", &ShooterControll::timeQuest);
}

engine::Routine ShooterControll::Shoot() {
  // Counted in game seconds, so slow motion stretches this wait in real time.
  co_await engine::WaitGameSeconds{timeToShoot};
  Show(gunSound);
  Show(bulletVelocity);
  shot = true;
  // With timeToShoot at 8, the line goes at about 8.34.
  co_await engine::WaitGameSeconds{0.34};
  if (auto* line = lineRenderer.Get()) line->SetEnabled(false);
}

}  // namespace game
