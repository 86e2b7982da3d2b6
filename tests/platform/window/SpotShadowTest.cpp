// Where the flashlight's shadow map sees the world: the beam's axis at the map's centre,
// the cone's edge just inside the map, nearer points at smaller depths, and what lies
// behind the lamp or nearer than the map's near plane outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "platform/window/SpotShadow.h"

namespace {

engine::SpotLightData Torch(glm::vec3 direction) {
  engine::SpotLightData s;
  s.position = {1.f, 1.5f, -2.f};
  s.direction = glm::normalize(direction);
  s.range = 10.f;
  s.cosOuter = std::cos(glm::radians(23.f));
  return s;
}

// The point's place in the map: x and y across it, z its depth (0..1 inside the map).
glm::vec3 InMap(const engine::SpotLightData& s, glm::vec3 world) {
  const glm::vec4 p = engine::ShadowMapFromClip() * engine::SpotShadowViewProjection(s) * glm::vec4(world, 1.f);
  return glm::vec3(p) / p.w;
}

bool Inside(glm::vec3 m) { return m.x >= 0.f && m.x <= 1.f && m.y >= 0.f && m.y <= 1.f && m.z >= 0.f && m.z <= 1.f; }

TEST(SpotShadowMap, TheBeamFillsTheMap) {
  for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(0.3f, -0.4f, 1), glm::vec3(0, -1, 0), glm::vec3(-1, 0.2f, 0)}) {
    const engine::SpotLightData s = Torch(dir);
    const glm::vec3 axis = InMap(s, s.position + 3.f * s.direction);
    EXPECT_NEAR(axis.x, 0.5f, 1e-4f);
    EXPECT_NEAR(axis.y, 0.5f, 1e-4f);
    EXPECT_TRUE(Inside(axis));
    // A point on the cone's edge: inside the map, near its border.
    const glm::vec3 side = glm::normalize(glm::cross(s.direction, std::abs(s.direction.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
    const float half = std::acos(s.cosOuter);
    const glm::vec3 edge = InMap(s, s.position + 3.f * (std::cos(half) * s.direction + std::sin(half) * side));
    EXPECT_TRUE(Inside(edge));
    EXPECT_GT(std::max(std::abs(edge.x - 0.5f), std::abs(edge.y - 0.5f)), 0.45f) << "the cone fills only part of the map";
  }
}

TEST(SpotShadowMap, NearerIsShallowerAndBehindOrTooNearIsOutside) {
  const engine::SpotLightData s = Torch({0.2f, -0.3f, 1.f});
  EXPECT_LT(InMap(s, s.position + 1.f * s.direction).z, InMap(s, s.position + 4.f * s.direction).z);
  EXPECT_FALSE(Inside(InMap(s, s.position + 0.5f * engine::kShadowNear * s.direction)));  // the hand
  EXPECT_FALSE(Inside(InMap(s, s.position + 1.5f * s.range * s.direction)));                // past its reach
  const glm::vec4 behind = engine::ShadowMapFromClip() * engine::SpotShadowViewProjection(s) *
                           glm::vec4(s.position - 2.f * s.direction, 1.f);
  EXPECT_LT(behind.w, 0.f) << "a point behind the lamp must not land in the map";
}

}  // namespace
