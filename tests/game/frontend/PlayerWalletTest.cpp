// The wallet: its balance from "Coin" or its own default, Has/Add/Spend with the guards on
// negative amounts and the 32-bit limit, saving at once, and the "$" label.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "FrontendScene.h"
#include "game/frontend/PlayerWallet.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"

using frontend_test::FrontendEngine;
using frontend_test::TempDir;

namespace {

// Largest int, 2147483647 where int has 32 bits; it feeds both the Has case that no balance of
// 1000 can cover and the Add case that would pass the limit.
constexpr int kMax = std::numeric_limits<int>::max();

// Without the label only the coinsText link is left out. The Label object stays in the scene, so
// Label() can still be read and shows whether anything wrote to it.
std::string WalletScene(bool label = true) {
  return std::string(R"({"objects": [
      {"name": "Wallet", "components": [{"type": "PlayerWallet")") +
         (label ? R"(, "coinsText": {"ref": "Label"})" : "") + R"(}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}]},
      {"name": "Label", "components": [{"type": "Text", "text": "?"}]}]})";
}

class Wallet : public ::testing::Test {
 protected:
  // Stored values must be put in the prefs before this call, because the wallet takes its balance
  // when the scene starts. Until then the wallet pointer is null.
  void Open(bool label = true) {
    f.Scene("MainMenu", WalletScene(label));
    f.Open("MainMenu");
    wallet = f.Get<PlayerWallet>("Wallet");
  }
  std::string Label() { return f.Get<engine::Text>("Label")->text; }
  TempDir dir;  // a real store, so saves reach the disk
  // Declared after dir because it is built from dir.path; members are destroyed in reverse, so the
  // engine goes before the directory does.
  FrontendEngine f{dir.path};
  PlayerWallet* wallet = nullptr;
};

TEST_F(Wallet, FirstStartShowsTheDefaultAndWritesNothing) {
  Open();
  EXPECT_EQ(wallet->coins, 1000);
  EXPECT_EQ(Label(), "$1000");
  // The absent key shows that 1000 came from the wallet's own default and that showing it did not
  // store it.
  EXPECT_FALSE(f.engine.prefs().HasKey("Coin"));
}

// A negative stored balance is taken as it is, neither raised to zero nor replaced by the default,
// and the minus sign follows the dollar sign.
TEST_F(Wallet, StartReadsTheStoredBalance) {
  f.engine.prefs().SetInt("Coin", -25);
  Open();
  EXPECT_EQ(wallet->coins, -25);
  EXPECT_EQ(Label(), "$-25");
}

struct HasCase {
  int amount;
  bool has;
};

class WalletHas : public Wallet, public ::testing::WithParamInterface<HasCase> {};

// The comparison includes the balance itself: with 1000 coins, 1000 is covered and 1001 is not. A
// negative amount such as -5 counts as covered. The missing key afterwards shows that asking does
// not save.
TEST_P(WalletHas, ComparesWithoutChanging) {
  Open();
  EXPECT_EQ(wallet->Has(GetParam().amount), GetParam().has);
  EXPECT_EQ(wallet->coins, 1000);
  EXPECT_FALSE(f.engine.prefs().HasKey("Coin"));
}

INSTANTIATE_TEST_SUITE_P(Amounts, WalletHas,
                         ::testing::Values(HasCase{0, true}, HasCase{999, true}, HasCase{1000, true},
                                           HasCase{1001, false}, HasCase{-5, true}, HasCase{kMax, false}),
                         [](const auto& info) {
                           // Names of parameterized tests may not hold a minus sign, so -5 becomes
                           // "Minus5".
                           const int a = info.param.amount;
                           return (a < 0 ? "Minus" + std::to_string(-a) : std::to_string(a));
                         });

struct ChangeCase {
  const char* name;
  int start;
  bool spend;  // Spend, else Add
  int amount;
  bool accepted;  // Spend's result
  int result;
  bool saved;
};

class WalletChange : public Wallet, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(WalletChange, ChangesSavesAndRelabels) {
  const ChangeCase& c = GetParam();
  f.engine.prefs().SetInt("Coin", c.start);
  // Flushes the test's own SetInt before the wallet acts. A refused Spend writes nothing, so
  // without this the prefs would still be dirty from the set-up and the last check would fail for
  // the wrong reason.
  ASSERT_TRUE(f.engine.prefs().Save());
  Open();
  if (c.spend)
    EXPECT_EQ(wallet->Spend(c.amount), c.accepted);
  else
    wallet->Add(c.amount);
  EXPECT_EQ(wallet->coins, c.result);
  // For a refused Spend the result equals the start value, so this also shows that the store kept
  // the old balance.
  EXPECT_EQ(f.engine.prefs().GetInt("Coin"), c.result);
  EXPECT_EQ(Label(), "$" + std::to_string(c.result));
  EXPECT_FALSE(f.engine.prefs().IsDirty());  // saved ones are flushed at once
}

// The limit case starts at kMax - 10 and adds 100, which would overshoot by 90, so the balance is
// held at kMax instead of overflowing. Spending exactly 1000 of 1000 is accepted and leaves 0,
// while 1001 is refused and leaves 1000.
INSTANTIATE_TEST_SUITE_P(Operations, WalletChange,
                         ::testing::Values(ChangeCase{"AddAdds", 1000, false, 250, true, 1250, true},
                                           ChangeCase{"AddNegativeCountsAsZero", 1000, false, -50, true, 1000, true},
                                           ChangeCase{"AddHeldAtTheLimit", kMax - 10, false, 100, true, kMax, true},
                                           ChangeCase{"SpendTakes", 1000, true, 300, true, 700, true},
                                           ChangeCase{"SpendAllLeavesZero", 1000, true, 1000, true, 0, true},
                                           ChangeCase{"SpendTooMuchRefused", 1000, true, 1001, false, 1000, false},
                                           ChangeCase{"SpendNegativeRefused", 1000, true, -500, false, 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wallet, AddOfANegativeAmountStillSavesAndRelabels) {
  Open();
  // Start has already written "$1000", the same text Add should produce. Overwriting it makes the
  // last check prove a new write.
  f.Get<engine::Text>("Label")->text = "stale";
  wallet->Add(-50);
  // The key was absent after Open, so reading 1000 instead of the fallback -1 means that Add
  // stored the balance although the amount counted as zero.
  EXPECT_EQ(f.engine.prefs().GetInt("Coin", -1), 1000);
  EXPECT_EQ(Label(), "$1000");
}

TEST_F(Wallet, RefusedSpendTouchesNeitherStoreNorLabel) {
  Open();
  f.Get<engine::Text>("Label")->text = "kept";
  // The two calls meet different guards: 5000 is more than the balance of 1000, and -1 is
  // negative.
  EXPECT_FALSE(wallet->Spend(5000));
  EXPECT_FALSE(wallet->Spend(-1));
  EXPECT_FALSE(f.engine.prefs().HasKey("Coin"));
  EXPECT_EQ(Label(), "kept");
}

TEST_F(Wallet, WorksWithoutALabel) {
  Open(false);
  wallet->Add(5);
  // 1000 + 5 = 1005, so this spends exactly everything. The stored 0 is told from a missing key by
  // the fallback of -1.
  EXPECT_TRUE(wallet->Spend(1005));
  EXPECT_EQ(wallet->coins, 0);
  EXPECT_EQ(f.engine.prefs().GetInt("Coin", -1), 0);
  EXPECT_EQ(Label(), "?");
}

TEST_F(Wallet, OutsideChangesShowOnlyAfterTheUpdateMessage) {
  Open();
  // Writing the field directly bypasses Add and Spend, so nothing refreshes the label until the
  // object gets the UpdateUI message.
  wallet->coins = 42;
  EXPECT_EQ(Label(), "$1000");
  f.Find("Wallet")->SendMessage("UpdateUI");
  EXPECT_EQ(Label(), "$42");
}

// Shop buttons and reward code reach the wallet by name, with the amount as the argument.
TEST_F(Wallet, AddAndSpendAreReachableByNameWithTheirAmount) {
  Open();
  // The two amounts differ, so 1000 + 250 - 300 = 950 comes out only if each call received its own
  // argument.
  ASSERT_TRUE(engine::CallOperation(*wallet, "Add", 250));
  ASSERT_TRUE(engine::CallOperation(*wallet, "Spend", 300));
  EXPECT_EQ(wallet->coins, 950);
  EXPECT_EQ(f.engine.prefs().GetInt("Coin", -1), 950);
  EXPECT_EQ(Label(), "$950");
}

// The inner scope ends the first engine before the second opens the same directory. The test
// itself never saves, so 1001 can only come from the save inside Add.
TEST(WalletStore, SavedBalanceIsOnDiskForTheNextRun) {
  TempDir dir;
  {
    FrontendEngine f(dir.path);
    f.Scene("MainMenu", WalletScene());
    f.Open("MainMenu");
    f.Get<PlayerWallet>("Wallet")->Add(1);
    // No clean quit: the change must already be on disk.
  }
  FrontendEngine f(dir.path);
  f.Scene("MainMenu", WalletScene());
  f.Open("MainMenu");
  EXPECT_EQ(f.Get<PlayerWallet>("Wallet")->coins, 1001);
}

}  // namespace
