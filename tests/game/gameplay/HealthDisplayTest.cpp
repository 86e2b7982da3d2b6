// The health the player can read: the bar empties by the share of health lost, the vignette
// deepens with each hit and flashes on it, every hit that does not kill gets the hurt sound
// and a camera shake, and the killing blow leaves the cue to death.
#include "game/gameplay/HealthDisplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/CameraShake.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

// Builds a tagged player carrying health, a camera with a shake, and a canvas whose HealthDisplay
// is wired to the bar, vignette, shake, audio source and clip. The display is handed no reference
// to the health, so the tests deal damage on one side and read the widgets on the other.
class HealthShown : public ::testing::Test {
 protected:
  HealthShown() {
    auto& player = t.engine.CreateObject("Player");
    player.SetTag("Player");
    health = player.AddComponent<PlayerHealth>();
    auto& eye = t.engine.CreateObject("Camera", &player);
    shake = eye.AddComponent<engine::CameraShake>();
    source = player.AddComponent<engine::AudioSource>();
    auto& canvas = t.engine.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    bar = t.engine.CreateObject("Fill", &canvas).AddComponent<engine::Image>();
    bar->filled = true;
    vignette = t.engine.CreateObject("Vignette", &canvas).AddComponent<engine::Image>();
    display = canvas.AddComponent<HealthDisplay>();
    display->fillBar = bar;
    display->vignette = vignette;
    display->shake = shake;
    display->audioSource = source;
    hurt->name = "hurt";
    // The clip is far longer than the frames a test runs, so its voice is still listed when a test
    // looks for it.
    hurt->length = 1000.f;
    display->hurtSound = hurt;
    t.Steps(1);
  }
  // The damage lands on the health directly and the display picks it up in the frame that follows,
  // so expectations after Hit see the state one frame later.
  void Hit(float amount) {
    health->TakeDamage(amount);
    t.Steps(1);
  }
  TestEngine t{RegisterGameplayTypes};
  PlayerHealth* health = nullptr;
  engine::CameraShake* shake = nullptr;
  engine::AudioSource* source = nullptr;
  engine::Image* bar = nullptr;
  engine::Image* vignette = nullptr;
  HealthDisplay* display = nullptr;
  std::shared_ptr<engine::AudioClip> hurt = std::make_shared<engine::AudioClip>();
};

TEST_F(HealthShown, AFullBarAndAClearScreenAtFirst) {
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(vignette->color.a, 0.f);
  EXPECT_EQ(display->Hits(), 0);
}

TEST_F(HealthShown, EachHitEmptiesTheBarAndDeepensTheVignette) {
  float lastAlpha = 0.f;
  for (int hit = 1; hit <= 5; ++hit) {
    Hit(15.f);
    // Full health is 100, so the third hit leaves 55 and a fill of 0.55. Five hits stop at 25,
    // which keeps a killing blow out of this test.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f - 0.15f * static_cast<float>(hit));
    t.Steps(60);  // the flash is over: what is left is the lost health
    EXPECT_GT(vignette->color.a, lastAlpha) << "hit " << hit;
    lastAlpha = vignette->color.a;
  }
  EXPECT_EQ(display->Hits(), 5);
}

TEST_F(HealthShown, AHitFlashesTheVignetteThenItSettles) {
  Hit(5.f);
  // Sampled in the hit's own frame, while the flash still adds to the alpha that the 5 lost points
  // leave behind.
  const float flash = vignette->color.a;
  t.Steps(60);
  EXPECT_LT(vignette->color.a, flash);
  EXPECT_GT(vignette->color.a, 0.f);
}

TEST_F(HealthShown, AHitThatDoesNotKillGetsTheHurtSoundAndAShake) {
  Hit(5.f);
  EXPECT_EQ(display->Cues(), 1);
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_EQ(source->Voices().back().clip, hurt);
  EXPECT_TRUE(shake->Shaking());
}

TEST_F(HealthShown, TheKillingBlowLeavesTheCueToDeath) {
  Hit(60.f);
  // Lets the shake of the first hit run out; otherwise the check for no shake below could not tell
  // whose shake it saw.
  t.Steps(60);
  Hit(40.f);  // exactly 0: dead
  // Both hits are counted, but only the first, which left 40 health, gave a cue.
  EXPECT_EQ(display->Hits(), 2);
  EXPECT_EQ(display->Cues(), 1);
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_FALSE(shake->Shaking());
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
  Hit(5.f);  // below 0: the bar stays empty
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
  EXPECT_EQ(display->Cues(), 1);
}

TEST_F(HealthShown, ThePlayerHealthIsNotTouched) {
  Hit(5.f);
  t.Steps(120);
  EXPECT_FLOAT_EQ(health->health, 95.f);
}

// Runs in two stages: first a display with no player at all, then a player with health but no bar,
// vignette, shake or sound to show it on. There is nothing to expect beyond the frames running
// through.
TEST(HealthShownWithoutParts, APlayerWithoutHealthAndMissingPartsAreSkipped) {
  TestEngine t{RegisterGameplayTypes};
  t.engine.CreateObject("HUD").AddComponent<HealthDisplay>();
  t.Steps(3);
  auto& player = t.engine.CreateObject("Player");
  player.SetTag("Player");
  player.AddComponent<PlayerHealth>()->TakeDamage(10.f);
  t.Steps(3);
}

}  // namespace
