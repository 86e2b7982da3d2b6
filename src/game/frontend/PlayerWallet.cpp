// The wallet: reads "Coin" once at start, saves and flushes it after every change made here,
// and labels the balance. Depends on the engine's prefs and UI model.
#include "game/frontend/PlayerWallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace {
constexpr const char* CoinsKey = "Coin";
}  // namespace

void PlayerWallet::Start() {
  coins = engine().prefs().GetInt(CoinsKey, coins);
  UpdateUI();
}

bool PlayerWallet::Has(int amount) const { return coins >= amount; }

void PlayerWallet::Add(int amount) {
  const std::int64_t sum = std::int64_t{coins} + std::max(amount, 0);
  coins = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
  Save();
  UpdateUI();
}

bool PlayerWallet::Spend(int amount) {
  // Spending a negative amount would be a gift; it is refused like an unaffordable one.
  if (amount < 0 || coins < amount) return false;
  coins -= amount;
  Save();
  UpdateUI();
  return true;
}

void PlayerWallet::UpdateUI() {
  if (coinsText) coinsText->text = "$" + std::to_string(coins);
}

void PlayerWallet::Save() {
  engine().prefs().SetInt(CoinsKey, coins);
  engine().prefs().Save();
}
