// Unit meshes of the scene shapes (box, plane, cylinder, sphere, capsule), built on the CPU
// once per shape and uploaded by the renderer.
#include "platform/window/Meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

bool ParseShapeKind(std::string_view name, ShapeKind& out) {
  if (name == "box" || name == "cube") out = ShapeKind::Box;
  else if (name == "plane" || name == "quad") out = ShapeKind::Plane;
  else if (name == "cylinder") out = ShapeKind::Cylinder;
  else if (name == "sphere") out = ShapeKind::Sphere;
  else if (name == "capsule") out = ShapeKind::Capsule;
  else return false;
  return true;
}

namespace {

constexpr int kSegments = 24;  // around the axis of round shapes
constexpr int kRings = 12;     // pole to pole of a sphere

// A quad a-b-c-d, counter-clockwise seen from where `normal` points.
void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, normal});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  // For each face: the normal and two axes spanning it, chosen so that u x v = normal.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}, {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    const glm::vec3 c = n * h;
    Quad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
  }
  return m;
}

MeshData Plane() {
  MeshData m;
  m.closed = false;
  // Seen from above (+Y): -x,-z -> -x,+z -> +x,+z -> +x,-z is counter-clockwise.
  Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

// A surface of revolution about Y: rings of (radius, y, normal radial part, normal y) from
// the bottom up, each ring a full circle. Caps are rings of radius 0.
struct Ring {
  float radius, y, nr, ny;
};

void Revolve(MeshData& m, const std::vector<Ring>& rings) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= kSegments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      const float cx = std::cos(a), sz = std::sin(a);
      m.vertices.push_back({{r.radius * cx, r.y, r.radius * sz}, glm::normalize(glm::vec3{r.nr * cx, r.ny, r.nr * sz})});
    }
  const std::uint32_t stride = kSegments + 1;
  for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      const std::uint32_t a = base + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // Going up and around by increasing angle (x towards z) faces outwards with c, b order.
      const bool lowerDegenerate = rings[i].radius == 0.f;
      const bool upperDegenerate = rings[i + 1].radius == 0.f;
      if (!lowerDegenerate) m.indices.insert(m.indices.end(), {a, c, b});
      if (!upperDegenerate) m.indices.insert(m.indices.end(), {b, c, d});
    }
}

void Disc(MeshData& m, float y, bool up) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n{0, up ? 1.f : -1.f, 0};
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
    m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n});
  }
  for (std::uint32_t s = 0; s < kSegments; ++s) {
    const std::uint32_t a = centre + 1 + s, b = a + 1;
    if (up)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

MeshData Cylinder() {
  MeshData m;
  Revolve(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
  Disc(m, 0.5f, true);
  Disc(m, -0.5f, false);
  return m;
}

// Half-ellipsoid caps of half-height `capY` joined by a straight section.
MeshData Rounded(float capY) {
  MeshData m;
  std::vector<Ring> rings;
  const float mid = 0.5f - capY;
  auto capRings = [&](bool top) {
    for (int i = 0; i <= kRings / 2; ++i) {
      const float t = static_cast<float>(i) / (kRings / 2);  // 0 at the equator, 1 at the pole
      const float phi = t * glm::half_pi<float>();
      const float r = 0.5f * std::cos(phi);
      const float s = std::sin(phi);
      // Normal of the ellipse x = 0.5 cos, y = capY sin: (cos / 0.5, sin / capY).
      const float nr = std::cos(phi) / 0.5f, ny = s / capY;
      rings.push_back(top ? Ring{i == kRings / 2 ? 0.f : r, mid + capY * s, nr, ny}
                          : Ring{i == kRings / 2 ? 0.f : r, -mid - capY * s, nr, -ny});
    }
  };
  capRings(false);
  std::reverse(rings.begin(), rings.end());  // bottom pole up to the lower equator
  capRings(true);                            // upper equator up to the top pole
  Revolve(m, rings);
  return m;
}

}  // namespace

MeshData BuildShape(ShapeKind kind, float aspect) {
  switch (kind) {
    case ShapeKind::Box: return Box();
    case ShapeKind::Plane: return Plane();
    case ShapeKind::Cylinder: return Cylinder();
    case ShapeKind::Sphere: return Rounded(0.5f);
    case ShapeKind::Capsule: {
      const float a = std::isfinite(aspect) ? aspect : 2.f;
      return Rounded(a <= 1.f ? 0.5f : 0.5f / a);
    }
  }
  return Box();
}

}  // namespace engine
