// Visibility, order and light selection for the frame's draw calls (CPU only; the renderer
// turns the calls into GL). Every test here is conservative: a call is skipped, or a light
// left out of it, only where it could not have changed a pixel.
#include "platform/window/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace engine {

namespace {

// Of an exponential-squared fog factor, what no picture shows: with a lit surface at most a
// few times white, its share of the colour stays below a quarter of an 8-bit step.
constexpr float kFogInvisible = 1.f / 32768.f;

struct Axes {
  glm::vec3 unit[3];
  float length[3];
  bool orthogonal = true;
};

Axes AxesOf(const glm::mat3& half) {
  Axes a;
  for (int i = 0; i < 3; ++i) {
    a.length[i] = glm::length(half[i]);
    a.unit[i] = a.length[i] > 1e-12f ? half[i] / a.length[i] : glm::vec3(0.f);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (std::abs(glm::dot(a.unit[i], a.unit[j])) > 1e-3f) a.orthogonal = false;
  return a;
}

float MaxComponent(glm::vec3 c) { return std::max({c.r, c.g, c.b}); }

}  // namespace

WorldBox WorldBox::FromModel(const glm::mat4& model) {
  WorldBox b;
  b.centre = glm::vec3(model[3]);
  b.half = glm::mat3(model) * 0.5f;
  return b;
}

WorldBox WorldBox::FromTile(const glm::mat4& model, const MeshTile& tile) {
  WorldBox b;
  b.centre = glm::vec3(model * glm::vec4(tile.centre, 1.f));
  const glm::mat3 m(model);
  b.half = glm::mat3(m * tile.halfU, m * tile.halfV, glm::vec3(0.f));
  return b;
}

float WorldBox::DistanceTo(glm::vec3 p) const {
  const Axes a = AxesOf(half);
  const glm::vec3 d = p - centre;
  if (!a.orthogonal) return std::max(glm::length(d) - (a.length[0] + a.length[1] + a.length[2]), 0.f);
  glm::vec3 nearest = centre;
  for (int i = 0; i < 3; ++i) nearest += a.unit[i] * std::clamp(glm::dot(d, a.unit[i]), -a.length[i], a.length[i]);
  return glm::length(p - nearest);
}

float WorldBox::Radius() const {
  const Axes a = AxesOf(half);
  if (!a.orthogonal) return a.length[0] + a.length[1] + a.length[2];
  return std::sqrt(a.length[0] * a.length[0] + a.length[1] * a.length[1] + a.length[2] * a.length[2]);
}

Frustum::Frustum(const glm::mat4& m) {
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // Inside where -w <= x, y, z <= w: each side is w + coordinate >= 0 or w - coordinate >= 0.
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(axis * 2)] = row(3) + row(axis);
    planes_[static_cast<std::size_t>(axis * 2 + 1)] = row(3) - row(axis);
  }
}

bool Frustum::Touches(const WorldBox& box) const {
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    const float reach =
        std::abs(glm::dot(n, box.half[0])) + std::abs(glm::dot(n, box.half[1])) + std::abs(glm::dot(n, box.half[2]));
    if (glm::dot(n, box.centre) + p.w + reach < 0.f) return false;
  }
  return true;
}

float FogFarDistance(float fogDensity) {
  if (!std::isfinite(fogDensity) || fogDensity <= 0.f) return std::numeric_limits<float>::infinity();
  return std::sqrt(-std::log(kFogInvisible)) / fogDensity;
}

float LightFalloff(float distance, float range) {
  if (!(range > 0.f)) return 0.f;
  float q = distance / range;
  q *= q;
  const float x = std::clamp(1.f - q * q, 0.f, 1.f);
  return x * x / (1.f + 0.25f * distance * distance);
}

std::size_t SelectPointLights(const WorldBox& box, std::span<const PointLightData> points, std::span<std::uint8_t> out,
                              std::size_t* dropped) {
  const std::size_t capacity = std::min(out.size(), kMaxDrawPointLights);
  float score[kMaxDrawPointLights];
  float near[kMaxDrawPointLights];
  std::size_t count = 0, reached = 0;
  for (std::size_t i = 0; i < points.size() && i <= 0xff; ++i) {
    const PointLightData& p = points[i];
    const float d = box.DistanceTo(p.position);
    if (!(d < p.range)) continue;  // the fall-off is exactly zero from the range on
    const float s = std::max(MaxComponent(p.color), 0.f) * LightFalloff(d, p.range);
    if (!(s > 0.f)) continue;  // black, or too far to add anything
    ++reached;
    // Insert into the strongest-first list, keeping at most `capacity`.
    std::size_t at = count;
    while (at > 0 && (score[at - 1] < s || (score[at - 1] == s && near[at - 1] > d))) --at;
    if (at >= capacity) continue;
    const std::size_t last = std::min(count, capacity - 1);
    for (std::size_t k = last; k > at; --k) {
      score[k] = score[k - 1];
      near[k] = near[k - 1];
      out[k] = out[k - 1];
    }
    score[at] = s;
    near[at] = d;
    out[at] = static_cast<std::uint8_t>(i);
    count = std::min(count + 1, capacity);
  }
  if (dropped) *dropped += reached - count;
  return count;
}

bool SpotReaches(const SpotLightData& spot, const WorldBox& box) {
  if (!(box.DistanceTo(spot.position) < spot.range)) return false;
  const float dirLength = glm::length(spot.direction);
  if (!(dirLength > 1e-6f)) return true;  // no direction to judge by
  const glm::vec3 v = box.centre - spot.position;
  const float len = glm::length(v);
  const float r = box.Radius();
  if (len <= r) return true;  // the light is inside the box's sphere
  const float half = std::acos(std::clamp(spot.cosOuter, -1.f, 1.f));
  const float spread = std::asin(std::clamp(r / len, 0.f, 1.f));
  if (half + spread >= glm::pi<float>()) return true;
  return glm::dot(v / len, spot.direction / dirLength) >= std::cos(half + spread) - 1e-5f;
}

MeshKey MeshKeyFor(const DrawItem& item) {
  MeshKey key;
  key.shape = item.shape;
  if (item.shape == ShapeKind::Capsule) {
    // Capsules differ by their proportions; a tenth is close enough to look round.
    const float a = std::isfinite(item.capsuleAspect) ? item.capsuleAspect : 2.f;
    key.aspectTenths = static_cast<int>(std::lround(std::clamp(a * 10.f, 10.f, 500.f)));
  }
  if (Tileable(item.shape) && item.color.a >= 0.999f) {
    for (int i = 0; i < 3; ++i) {
      const float len = glm::length(glm::vec3(item.model[i]));
      if (std::isfinite(len) && len > 1.5f * kTileEdge)
        key.tiles[i] = std::min(static_cast<int>(std::ceil(len / kTileEdge)), 64);
    }
    if (item.shape == ShapeKind::Plane) key.tiles.y = 1;
  }
  return key;
}

const std::vector<MeshTile>& DrawList::TilesFor(const MeshKey& key) {
  auto it = tiles_.find(key);
  if (it == tiles_.end()) it = tiles_.emplace(key, TileLayout(key.shape, key.tiles)).first;
  return it->second;
}

LightSet DrawList::LightsFor(const SceneView& view, const WorldBox& box) {
  LightSet set;
  set.pointCount = static_cast<std::uint8_t>(SelectPointLights(box, view.points, set.points, &stats_.droppedLights));
  for (std::size_t i = 0; i < view.spots.size() && set.spotCount < set.spots.size(); ++i)
    if (SpotReaches(view.spots[i], box)) set.spots[set.spotCount++] = static_cast<std::uint8_t>(i);
  return set;
}

void DrawList::Build(const SceneView& view, float fogDensity) {
  opaque_.clear();
  blended_.clear();
  stats_ = {};
  if (!view.camera.present) return;
  const Frustum frustum(view.camera.projection * view.camera.view);
  const glm::vec3 eye = view.camera.position;
  const float fogFar = FogFarDistance(fogDensity);

  for (const DrawItem& item : view.items) {
    const WorldBox box = WorldBox::FromModel(item.model);
    if (!frustum.Touches(box)) {
      ++stats_.outsideView;
      continue;
    }
    const bool blended = item.color.a < 0.999f;
    // Glowing things carry through the fog, and see-through ones tint what lies behind them.
    const bool fades = !blended && MaxComponent(item.emissive) <= 0.f;
    const float distance = box.DistanceTo(eye);
    if (fades && distance > fogFar) {
      ++stats_.inFog;
      continue;
    }
    DrawCall call;
    call.item = &item;
    call.mesh = MeshKeyFor(item);
    if (blended) {
      call.cullBackFaces = false;
      call.distance = glm::distance(box.centre, eye);
      call.lights = LightsFor(view, box);
      blended_.push_back(call);
      continue;
    }
    call.cullBackFaces = item.shape != ShapeKind::Plane;
    if (!call.mesh.Tiled()) {
      call.distance = distance;
      call.lights = LightsFor(view, box);
      opaque_.push_back(call);
      continue;
    }
    // Tile by tile: what the GL would cull as facing away, what is outside the view or lost
    // in the fog is left out; neighbours with the same lights are drawn together.
    const glm::mat3 linear(item.model);
    const float det = glm::determinant(linear);
    const bool skipBackFaces = call.cullBackFaces && std::isfinite(det) && det > 0.f;
    std::size_t run = opaque_.size();  // this item's last call, if any
    for (const MeshTile& tile : TilesFor(call.mesh)) {
      if (skipBackFaces) {
        const glm::vec3 n = item.normalMatrix * tile.normal;
        const glm::vec3 at = glm::vec3(item.model * glm::vec4(tile.centre, 1.f));
        if (glm::dot(eye - at, n) < -1e-3f * glm::length(n)) {
          ++stats_.backFaces;
          run = opaque_.size();
          continue;
        }
      }
      const WorldBox tileBox = WorldBox::FromTile(item.model, tile);
      if (!frustum.Touches(tileBox)) {
        ++stats_.outsideView;
        run = opaque_.size();
        continue;
      }
      const float tileDistance = tileBox.DistanceTo(eye);
      if (fades && tileDistance > fogFar) {
        ++stats_.inFog;
        run = opaque_.size();
        continue;
      }
      const LightSet lights = LightsFor(view, tileBox);
      if (run < opaque_.size()) {
        DrawCall& last = opaque_[run];
        if (last.firstIndex + last.indexCount == tile.firstIndex && last.lights == lights) {
          last.indexCount += 6;
          last.distance = std::min(last.distance, tileDistance);
          continue;
        }
      }
      call.firstIndex = tile.firstIndex;
      call.indexCount = 6;
      call.distance = tileDistance;
      call.lights = lights;
      run = opaque_.size();
      opaque_.push_back(call);
    }
  }

  // Nearest first, so that what stands in front fills the depth buffer before what it hides.
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const DrawCall& a, const DrawCall& b) { return a.distance < b.distance; });
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const DrawCall& a, const DrawCall& b) { return a.distance > b.distance; });
}

}  // namespace engine
