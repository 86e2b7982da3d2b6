// Player hit points: damage, the health log line and death, which shows the mission
// manager's fail panel and plays its die sound. Reaches the manager through its instance.
#include "game/gameplay/PlayerHealth.h"

#include <charconv>
#include <string>

#include "game/gameplay/MissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// Shortest plain decimal text that reads back as the same float: 95 -> "95", 92.5 -> "92.5",
// 0.0001 -> "0.0001" (never an exponent form such as "1e-04"). The widest float in this form
// (every digit of 3.4e38, or 45 decimals of the smallest one) fits the buffer.
std::string FloatText(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

}  // namespace

void PlayerHealth::TakeDamage(float amount) {
  health -= amount;
  engine().log().Info("Player Health: " + FloatText(health));
  if (health <= 0.f) Die();
}

void PlayerHealth::Die() {
  if (MissionManager* manager = MissionManager::instance.Get()) {
    if (manager->failPanel) manager->failPanel->SetActive(true);
    if (manager->audioSource && manager->dieSound) manager->audioSource->PlayOneShot(manager->dieSound);
  }
  engine().log().Info("Player Died!");
}
