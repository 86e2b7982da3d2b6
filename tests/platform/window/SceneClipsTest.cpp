// The clips of a scene, found through the registry for the synthesiser.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/window/SceneClips.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Checks that SceneClips gathers the clips components hold in their registered fields. Bell has a
// single clip and a list, Register makes both known to the registry, and the test fills them
// beside an AudioSource.
struct Bell : engine::Component {
  std::shared_ptr<const engine::AudioClip> ring;
  std::vector<std::shared_ptr<const engine::AudioClip>> chimes;
};

void Register(engine::TypeRegistry& r) {
  r.Component<Bell>("Bell").Field("ring", &Bell::ring).Field("chimes", &Bell::chimes);
}

TEST(SceneClips, FindsClipFieldsAndListsOnce) {
  TestEngine t{Register};
  auto a = std::make_shared<engine::AudioClip>();
  auto b = std::make_shared<engine::AudioClip>();
  auto& o = t.engine.CreateObject("Bell");
  auto* bell = o.AddComponent<Bell>();
  bell->ring = a;
  // Five slots hold a, b, null, a and b; the null is dropped and repeats merge, leaving two in the
  // order first met.
  bell->chimes = {b, nullptr, a};
  o.AddComponent<engine::AudioSource>()->clip = b;
  const auto clips = engine::SceneClips(t.engine);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0], a);
  EXPECT_EQ(clips[1], b);
}

}  // namespace
