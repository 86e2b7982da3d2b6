#pragma once
// What the three medium-rectangle placements share: the medium rectangle is on screen while
// such a screen is enabled (when the remote AdMrec switch allows) and hidden when it is
// disabled.

#include "platform/engine/Component.h"

class MediumRectanglePlacement : public engine::Component {
 public:
  /// Each enable: shows the medium rectangle when AdMrec is on, else hides it.
  void OnEnable() override;
  /// Each disable: hides the medium rectangle.
  void OnDisable() override;
};
