#include "_Scripts/ShooterControll.h"

namespace game {

engine::Routine ShooterControll::Shoot() {
  co_await engine::WaitGameSeconds{timeToShoot};
  if (auto* s = gunSound.Get()) s->SetActive(true);
  if (auto* b = bulletVelocity.Get()) b->SetActive(true);
  shot = true;
  co_await engine::WaitGameSeconds{0.34};
  if (auto* line = lineRenderer.Get()) line->SetEnabled(false);
}

}  // namespace game
