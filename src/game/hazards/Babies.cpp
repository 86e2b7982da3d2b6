// The babies' reveal: a frame task that shows each child of `babiesPrefab` in turn, reading
// the child count afresh before every reveal.
#include "game/hazards/Babies.h"

void Babies::Start() { StartActivateBabies(); }

void Babies::StartActivateBabies() { StartTask(ActivateBabies()); }

engine::FrameTask Babies::ActivateBabies() {
  for (std::size_t i = 0;; ++i) {
    // The group may lose children (or be destroyed) while the reveal waits.
    engine::SceneObject* group = babiesPrefab.Get();
    if (!group || i >= group->ChildCount()) co_return;
    group->Child(i)->SetActive(true);
    co_await engine::WaitForSeconds{0.5f};
  }
}
