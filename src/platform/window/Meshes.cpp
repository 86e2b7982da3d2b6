// Unit meshes of the scene shapes (box, plane, cylinder, sphere, capsule), built on the CPU
// once per shape (large boxes and planes also cut into tiles) and uploaded by the renderer.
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

// The faces of the unit box: the normal and two axes spanning the face, chosen so that
// u x v = normal.
struct Face {
  glm::vec3 n, u, v;
};
constexpr Face kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}, {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};
// The plane seen from above: u along +z, v along +x, as Plane() winds it.
constexpr Face kPlaneFace = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  for (const Face& f : kBoxFaces) {
    const glm::vec3 c = f.n * h;
    Quad(m, c - f.u * h - f.v * h, c + f.u * h - f.v * h, c + f.u * h + f.v * h, c - f.u * h + f.v * h, f.n);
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

int AxisOf(glm::vec3 d) { return d.x != 0.f ? 0 : d.y != 0.f ? 1 : 2; }

// Calls `grid(face, centre, cuts along u, cuts along v)` for each face of a tiled shape.
template <class F>
void ForEachTiledFace(ShapeKind kind, glm::ivec3 tiles, F&& grid) {
  tiles = glm::max(tiles, glm::ivec3(1));
  if (kind == ShapeKind::Plane) {
    grid(kPlaneFace, glm::vec3(0.f), tiles[AxisOf(kPlaneFace.u)], tiles[AxisOf(kPlaneFace.v)]);
    return;
  }
  if (kind != ShapeKind::Box) return;
  for (const Face& f : kBoxFaces) grid(f, f.n * 0.5f, tiles[AxisOf(f.u)], tiles[AxisOf(f.v)]);
}

// Where cut `i` of `n` lies across the unit span: -0.5 at 0, exactly 0.5 at n.
float Cut(int i, int n) { return -0.5f + static_cast<float>(i) / static_cast<float>(n); }

}  // namespace

bool Tileable(ShapeKind kind) { return kind == ShapeKind::Box || kind == ShapeKind::Plane; }

std::vector<MeshTile> TileLayout(ShapeKind kind, glm::ivec3 tiles) {
  std::vector<MeshTile> out;
  int first = 0;
  ForEachTiledFace(kind, tiles, [&](const Face& f, glm::vec3 c, int nu, int nv) {
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        MeshTile t;
        const float u0 = Cut(i, nu), u1 = Cut(i + 1, nu), v0 = Cut(j, nv), v1 = Cut(j + 1, nv);
        t.centre = c + f.u * (0.5f * (u0 + u1)) + f.v * (0.5f * (v0 + v1));
        t.halfU = f.u * (0.5f * (u1 - u0));
        t.halfV = f.v * (0.5f * (v1 - v0));
        t.normal = f.n;
        t.firstIndex = first;
        first += 6;
        out.push_back(t);
      }
  });
  return out;
}

MeshData BuildTiledShape(ShapeKind kind, glm::ivec3 tiles) {
  MeshData m;
  m.closed = kind != ShapeKind::Plane;
  ForEachTiledFace(kind, tiles, [&](const Face& f, glm::vec3 c, int nu, int nv) {
    // One grid of shared corners per face, so neighbouring tiles meet without cracks.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) m.vertices.push_back({c + f.u * Cut(i, nu) + f.v * Cut(j, nv), f.n});
    const auto row = static_cast<std::uint32_t>(nu + 1);
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
        const std::uint32_t b = a + 1, cc = b + row, d = a + row;
        m.indices.insert(m.indices.end(), {a, b, cc, a, cc, d});
      }
  });
  return m;
}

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
