#pragma once
// The settings panel's view controls beside the menu's volumes: look sensitivity and
// brightness sliders and an inverted-look switch, kept in Prefs ("LookSensitivity",
// "Brightness", "InvertLook"). The player reads the look settings when a level starts, the
// window reads the brightness every frame.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

class ViewSettings final : public engine::Component {
 public:
  engine::Ref<engine::Slider> LookSlider;
  engine::Ref<engine::Slider> BrightnessSlider;
  /// The switch's label: says which way it is.
  engine::Ref<engine::Text> InvertLabel;
  std::string invertOnText = "Invert look: on";
  std::string invertOffText = "Invert look: off";

  /// Each time the panel opens: the controls show what is stored.
  void OnEnable() override;
  /// @brief The sliders' change events: store the value.
  void LookChanged(float value);
  void BrightnessChanged(float value);
  /// @brief The switch's click: flips inverted look and stores it.
  void ToggleInvert();

 private:
  void ShowInvert();
};
