// The x-ray flag: every enable of the marker writes "xray" = 1; a hidden marker writes nothing.
#include "game/hazards/OnceActive.h"

#include <gtest/gtest.h>

#include "game/hazards/HazardTypes.h"
#include "platform/engine/Prefs.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(OnceActive, WritesTheFlagEachTimeItIsEnabled) {
  TestEngine t{RegisterHazardTypes};
  engine::SceneObject& marker = t.engine.CreateObject("XrayMarker");
  marker.AddComponent<OnceActive>();
  // No frame has run: adding the component to an active object already enables it. The fallback of
  // -1 tells a missing key from a stored 0.
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 1);

  t.engine.prefs().SetInt("xray", 0);  // the level's end clears it
  marker.SetActive(false);
  // Still 0, so hiding the marker does not write the flag.
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 0);
  marker.SetActive(true);
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 1);
}

TEST(OnceActive, MarkerUnderAHiddenParentWritesOnlyWhenRevealed) {
  TestEngine t{RegisterHazardTypes};
  engine::SceneObject& group = t.engine.CreateObject("Markers");
  group.SetActive(false);
  // The marker itself is active, but its hidden parent keeps it from being enabled.
  t.engine.CreateObject("XrayMarker", &group).AddComponent<OnceActive>();
  t.Steps(2);
  // Asks for the key itself, since nothing at all may have been written.
  EXPECT_FALSE(t.engine.prefs().HasKey("xray"));
  group.SetActive(true);
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 1);
}

}  // namespace
