#pragma once
// The player's coin balance: kept in prefs under "Coin" and shown as "$" and the number.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

class PlayerWallet final : public engine::Component {
 public:
  /// The balance; also the starting value when nothing is stored yet.
  int coins = 1000;
  /// Where the balance is shown; may be unset.
  engine::Ref<engine::Text> coinsText;

  void Start() override;

  /// @brief True when the balance is at least `amount`.
  [[nodiscard]] bool Has(int amount) const;
  /// @brief Adds `amount` (a negative amount counts as 0), held within the 32-bit range.
  void Add(int amount);
  /// @brief Takes `amount` if the balance covers it; a negative amount is refused.
  bool Spend(int amount);
  /// @brief Writes the label; the message "UpdateUI" reaches it after outside changes.
  void UpdateUI();

 private:
  void Save();
};
