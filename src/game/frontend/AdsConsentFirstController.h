#pragma once
// The ad-consent screen before the main menu. On the first run it shows the consent panel and
// waits for OK, which records "ConsentAd" = 1 and tells the ad manager, if there is one; on
// later runs it goes straight to a slow loading bar that ends in the main menu (build index 1).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

class AdsConsentFirstController final : public engine::Component {
 public:
  /// The panel with the OK button and the privacy link; active when the scene starts.
  engine::Ref<engine::SceneObject> consentpanel;
  /// The loading view shown while the main menu is awaited.
  engine::Ref<engine::SceneObject> Loading;
  engine::Ref<engine::Image> LoadBar;
  /// The privacy-policy address; empty means the build setting web.privacyPolicy.
  std::string PrivacyLink;

  void Start() override;
  /// @brief The OK button: records consent, passes it on to the mediation network through the
  /// ad manager, and starts the way to the main menu.
  void Okbutton();
  /// @brief The privacy link: opens the privacy-policy page in the browser.
  void PrivacyOpen();

 private:
  void Consent1Load();
  [[nodiscard]] engine::FrameTask WaitForMainMenu();
};
