// Navigation mesh: voxelises the scene's floor and obstacle boxes with Recast into one Detour tile
// at load, then answers the path, reachability and surface-move queries agents need.
// Depends on Recast/Detour only; every Recast intermediate is owned by a unique_ptr.
#include "platform/engine/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// Grid side limit of the single tile: 80 m at 10 cm cells is 800 cells; past 1500 the cell size
// grows so memory and build time stay bounded (a coarser mesh beats no mesh).
constexpr int kMaxGridCells = 1500;
// Span heights are 13-bit in Recast; keep a margin below that limit.
constexpr int kMaxGridLayers = 8000;
constexpr int kVertsPerPoly = 6;
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxVisited = 64;
constexpr unsigned short kWalkFlag = 1;  // the default query filter rejects polygons without flags
constexpr float kDefaultExtents[3] = {2.f, 4.f, 2.f};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct DtMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct DtQueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct DtDataDeleter {
  void operator()(unsigned char* p) const { dtFree(p); }
};

using DtMeshPtr = std::unique_ptr<dtNavMesh, DtMeshDeleter>;
using DtQueryPtr = std::unique_ptr<dtNavMeshQuery, DtQueryDeleter>;

bool Fail(std::string* error, std::string message) {
  if (error) *error = "navmesh: " + std::move(message);
  return false;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool CheckSettings(const NavBuildSettings& s, std::string* error) {
  struct Field {
    const char* name;
    float value;
    float min;
    bool minExclusive;
    float max;
  };
  const Field fields[] = {
      {"cellSize", s.cellSize, 0.f, true, 100.f},
      {"cellHeight", s.cellHeight, 0.f, true, 100.f},
      {"agentRadius", s.agentRadius, 0.f, false, 100.f},
      {"agentHeight", s.agentHeight, 0.f, true, 100.f},
      {"agentMaxClimb", s.agentMaxClimb, 0.f, false, 100.f},
      {"agentMaxSlope", s.agentMaxSlope, 0.f, false, 90.f},
  };
  for (const Field& f : fields) {
    const bool low = f.minExclusive ? f.value <= f.min : f.value < f.min;
    if (!std::isfinite(f.value) || low || f.value > f.max) {
      return Fail(error, std::string("settings.") + f.name + " = " + std::to_string(f.value) + " is out of range");
    }
  }
  return true;
}

// Appends the 8 corners and 12 outward-wound triangles of one box (normals by right-hand rule
// of (v1-v0)x(v2-v0), which is what the slope test reads).
void AppendBox(const NavBox& box, const glm::quat& rotation, std::vector<float>& verts, std::vector<int>& tris) {
  const int base = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
    const glm::vec3 p = box.center + rotation * (sign * box.halfExtents);
    verts.insert(verts.end(), {p.x, p.y, p.z});
  }
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
  static constexpr int kFaces[12][3] = {
      {2, 6, 7}, {2, 7, 3},  // +y (top)
      {0, 1, 5}, {0, 5, 4},  // -y
      {1, 3, 7}, {1, 7, 5},  // +x
      {0, 4, 6}, {0, 6, 2},  // -x
      {4, 5, 7}, {4, 7, 6},  // +z
      {0, 2, 3}, {0, 3, 1},  // -z
  };
  for (const auto& f : kFaces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
}


// Clears the walkable area inside an obstacle's volume. Rasterising a box marks only its faces,
// so the floor under a tall, wide box keeps a walkable island inside it (its clearance reaches
// up to the top face); this footprint test closes it. Rotated boxes use the hull of their
// corners seen from above.
void MarkObstacleVolume(rcContext& ctx, const NavBox& box, const glm::quat& rotation, rcCompactHeightfield& chf) {
  std::vector<glm::vec2> pts;
  float hmin = box.center.y, hmax = box.center.y;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
    const glm::vec3 p = box.center + rotation * (sign * box.halfExtents);
    pts.emplace_back(p.x, p.z);
    hmin = std::min(hmin, p.y);
    hmax = std::max(hmax, p.y);
  }
  // Convex hull (monotone chain) of the footprint.
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  if (hull.size() < 3) return;  // a box with no footprint holds nothing inside
  std::vector<float> verts;
  for (const auto& h : hull) verts.insert(verts.end(), {h.x, hmin, h.y});
  // A floor surface level with the box's bottom lies inside; the agent's climb below it does not.
  rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(hull.size()), hmin - chf.ch, hmax, RC_NULL_AREA, chf);
}
}  // namespace

struct NavMesh::Impl {
  mutable std::mutex mutex;  // guards the query's node pool, the path buffers and the mesh swap in Build
  DtMeshPtr mesh;
  DtQueryPtr query;
  dtQueryFilter filter;
  // A path query's working space, kept so no query clears or allocates it again (Detour
  // writes what it returns; the rest is never read).
  mutable std::array<dtPolyRef, kMaxPathPolys> pathPolys;
  mutable std::array<float, kMaxPathPolys * 3> straightPath;

  // Nearest polygon and the point on it; ref 0 when nothing lies within the extents. The
  // answer depends on the mesh and the question only, and the same question comes often
  // (a goal that lies still, enemies after one player), so the last few are kept.
  dtPolyRef Nearest(const glm::vec3& p, const float* extents, glm::vec3& onMesh) const {
    const NearestAsked asked{{p.x, p.y, p.z, extents[0], extents[1], extents[2]}};
    for (const NearestKept& k : nearestKept)
      if (k.used && std::memcmp(&k.asked, &asked, sizeof asked) == 0) {
        if (k.ref) onMesh = k.onMesh;
        return k.ref;
      }
    dtPolyRef ref = 0;
    float nearest[3] = {p.x, p.y, p.z};
    const float center[3] = {p.x, p.y, p.z};
    if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, nearest))) return 0;
    if (ref) onMesh = {nearest[0], nearest[1], nearest[2]};
    nearestKept[nextKept] = {true, asked, ref, ref ? onMesh : glm::vec3(0.f)};
    nextKept = (nextKept + 1) % nearestKept.size();
    return ref;
  }
  struct NearestAsked {
    float values[6];  // the point, then the half extents
  };
  struct NearestKept {
    bool used = false;
    NearestAsked asked{};
    dtPolyRef ref = 0;
    glm::vec3 onMesh{0.f};
  };
  mutable std::array<NearestKept, 8> nearestKept{};
  mutable std::size_t nextKept = 0;
  /// A new mesh answers anew.
  void Forget() {
    nearestKept = {};
    nextKept = 0;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::Build(const std::vector<NavBox>& boxes, const NavBuildSettings& settings, std::string* error) {
  std::vector<unsigned char> tile;
  return BuildTile(boxes, settings, tile, error) && LoadTile(tile, error);
}

bool NavMesh::BuildTile(const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                        std::vector<unsigned char>& tile, std::string* error) {
  tile.clear();
  if (!CheckSettings(settings, error)) return false;

  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  verts.reserve(boxes.size() * 24);
  tris.reserve(boxes.size() * 36);
  rcContext ctx(false);
  bool anyWalkable = false;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const NavBox& box = boxes[i];
    const glm::vec4 q{box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w};
    const float qlen = glm::length(q);
    if (!Finite(box.center) || !Finite(box.halfExtents) || !std::isfinite(qlen)) {
      return Fail(error, "box " + std::to_string(i) + ": center, halfExtents and rotation must be finite");
    }
    if (box.halfExtents.x < 0.f || box.halfExtents.y < 0.f || box.halfExtents.z < 0.f) {
      return Fail(error, "box " + std::to_string(i) + ": halfExtents must not be negative");
    }
    if (qlen < 1e-6f) return Fail(error, "box " + std::to_string(i) + ": rotation is a zero quaternion");
    const size_t firstTri = tris.size() / 3;
    AppendBox(box, box.rotation / qlen, verts, tris);
    areas.resize(tris.size() / 3, RC_NULL_AREA);
    if (box.walkable) {
      // Only floors get walkable faces (their tops, by slope); obstacle spans stay null and cut holes.
      rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, verts.data(), static_cast<int>(verts.size() / 3),
                              tris.data() + firstTri * 3, 12, areas.data() + firstTri);
      anyWalkable = true;
    }
  }
  if (!anyWalkable) return Fail(error, "no walkable geometry");

  float bmin[3] = {verts[0], verts[1], verts[2]};
  float bmax[3] = {verts[0], verts[1], verts[2]};
  for (size_t i = 0; i < verts.size(); i += 3) {
    for (int a = 0; a < 3; ++a) {
      bmin[a] = std::min(bmin[a], verts[i + a]);
      bmax[a] = std::max(bmax[a], verts[i + a]);
    }
  }

  float cs = settings.cellSize;
  float ch = settings.cellHeight;
  int width = 0, height = 0;
  rcCalcGridSize(bmin, bmax, cs, &width, &height);
  if (width > kMaxGridCells || height > kMaxGridCells) {
    // Larger levels: widen the cells so the grid stays within kMaxGridCells per side.
    const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    cs = extent / static_cast<float>(kMaxGridCells);
    for (int guard = 0; guard < 16; ++guard) {
      rcCalcGridSize(bmin, bmax, cs, &width, &height);
      if (width <= kMaxGridCells && height <= kMaxGridCells) break;
      cs *= 1.001f;
    }
  }
  if ((bmax[1] - bmin[1]) / ch > static_cast<float>(kMaxGridLayers)) {
    ch = (bmax[1] - bmin[1]) / static_cast<float>(kMaxGridLayers);
  }
  width = std::max(width, 1);
  height = std::max(height, 1);

  const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  if (walkableHeight < 3 || walkableHeight > 255 || walkableClimb > 255) {
    return Fail(error, "agentHeight/agentMaxClimb do not fit the cell height " + std::to_string(ch));
  }
  const int maxEdgeLen = static_cast<int>(12.f / cs);
  constexpr float kMaxSimplificationError = 1.3f;
  constexpr int kMinRegionArea = 8 * 8;
  constexpr int kMergeRegionArea = 20 * 20;
  const float detailSampleDist = cs * 6.f;
  const float detailSampleMaxError = ch;

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch)) {
    return Fail(error, "out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " heightfield");
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(tris.size() / 3), *solid, walkableClimb)) {
    return Fail(error, "could not rasterise the level boxes");
  }
  verts = {};
  tris = {};
  areas = {};

  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
    return Fail(error, "could not build the compact heightfield");
  }
  solid.reset();
  for (const NavBox& box : boxes) {
    if (box.walkable) continue;
    const glm::vec4 q{box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w};
    MarkObstacleVolume(ctx, box, box.rotation / glm::length(q), *chf);
  }
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return Fail(error, "could not erode the walkable area");
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, "could not build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, kMinRegionArea, kMergeRegionArea)) {
    return Fail(error, "could not build regions");
  }

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, kMaxSimplificationError, maxEdgeLen, *cset)) {
    return Fail(error, "could not build contours");
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh)) {
    return Fail(error, "could not build the polygon mesh (too many vertices?)");
  }
  if (pmesh->npolys == 0) {
    return Fail(error, "no walkable area left once floors are eroded by the agent radius");
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, detailSampleDist, detailSampleMaxError, *dmesh)) {
    return Fail(error, "could not build the detail mesh");
  }
  chf.reset();
  cset.reset();

  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;

  unsigned char* rawData = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &rawData, &dataSize)) {
    return Fail(error, "could not create the tile data (" + std::to_string(pmesh->nverts) + " vertices, " +
                           std::to_string(pmesh->npolys) + " polygons)");
  }
  std::unique_ptr<unsigned char, DtDataDeleter> data(rawData);
  tile.assign(data.get(), data.get() + dataSize);
  return true;
}

bool NavMesh::LoadTile(std::span<const unsigned char> tile, std::string* error) {
  if (tile.size() < sizeof(dtMeshHeader)) return Fail(error, "tile data of " + std::to_string(tile.size()) + " bytes is too short");
  // Detour keeps and frees the bytes it is given, so they are copied into its own allocation.
  std::unique_ptr<unsigned char, DtDataDeleter> data(static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM)));
  if (!data) return Fail(error, "out of memory for the tile data");
  std::memcpy(data.get(), tile.data(), tile.size());
  const int dataSize = static_cast<int>(tile.size());

  DtMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) return Fail(error, "out of memory for the navigation mesh");
  if (dtStatusFailed(mesh->init(data.get(), dataSize, DT_TILE_FREE_DATA))) {
    return Fail(error, "could not initialise the navigation mesh");
  }
  data.release();  // the mesh owns the tile data now
  DtQueryPtr query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    return Fail(error, "could not initialise the mesh query");
  }

  if (!impl_) impl_ = std::make_unique<Impl>();
  std::lock_guard lock(impl_->mutex);
  // Query first: it points into the mesh, so it must go before the mesh it was built on.
  impl_->query = std::move(query);
  impl_->mesh = std::move(mesh);
  impl_->Forget();
  return true;
}

void NavMesh::Clear() {
  if (!impl_) return;
  std::lock_guard lock(impl_->mutex);
  impl_->query.reset();
  impl_->mesh.reset();
  impl_->Forget();
}

bool NavMesh::IsBuilt() const {
  if (!impl_) return false;
  std::lock_guard lock(impl_->mutex);
  return impl_->query != nullptr;
}

std::optional<glm::vec3> NavMesh::ClosestPoint(const glm::vec3& p, const glm::vec3& searchHalfExtents) const {
  if (!impl_ || !Finite(p) || !Finite(searchHalfExtents)) return std::nullopt;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->query) return std::nullopt;
  const float extents[3] = {std::abs(searchHalfExtents.x), std::abs(searchHalfExtents.y),
                            std::abs(searchHalfExtents.z)};
  glm::vec3 onMesh{0.f};
  if (!impl_->Nearest(p, extents, onMesh)) return std::nullopt;
  return onMesh;
}

bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                       bool* complete) const {
  corners.clear();
  if (complete) *complete = false;
  if (!impl_ || !Finite(from) || !Finite(to)) return false;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->query) return false;
  const dtNavMeshQuery& q = *impl_->query;

  glm::vec3 start{0.f}, end{0.f};
  const dtPolyRef startRef = impl_->Nearest(from, kDefaultExtents, start);
  const dtPolyRef endRef = impl_->Nearest(to, kDefaultExtents, end);
  if (!startRef || !endRef) return false;

  std::array<dtPolyRef, kMaxPathPolys>& polys = impl_->pathPolys;
  int npolys = 0;
  const float startPos[3] = {start.x, start.y, start.z};
  float endPos[3] = {end.x, end.y, end.z};
  if (dtStatusFailed(
          q.findPath(startRef, endRef, startPos, endPos, &impl_->filter, polys.data(), &npolys, kMaxPathPolys)) ||
      npolys == 0) {
    return false;
  }
  const bool reached = polys[npolys - 1] == endRef;
  if (!reached) {
    // Partial path: aim for the point of the last polygon closest to the wanted end.
    float closest[3];
    if (dtStatusSucceed(q.closestPointOnPoly(polys[npolys - 1], endPos, closest, nullptr))) {
      std::copy(closest, closest + 3, endPos);
    }
  }

  std::array<float, kMaxPathPolys * 3>& straight = impl_->straightPath;
  int nstraight = 0;
  if (dtStatusFailed(q.findStraightPath(startPos, endPos, polys.data(), npolys, straight.data(), nullptr, nullptr,
                                        &nstraight, kMaxPathPolys)) ||
      nstraight == 0) {
    return false;
  }
  corners.reserve(static_cast<size_t>(nstraight));
  for (int i = 0; i < nstraight; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  if (complete) *complete = reached;
  return true;
}

bool NavMesh::IsReachable(const glm::vec3& from, const glm::vec3& to, float tolerance) const {
  std::vector<glm::vec3> corners;
  bool complete = false;
  if (!FindPath(from, to, corners, &complete) || !complete) return false;
  const glm::vec2 d{corners.back().x - to.x, corners.back().z - to.z};
  return glm::length(d) <= tolerance;
}

glm::vec3 NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) const {
  if (!impl_ || !Finite(from) || !Finite(to)) return from;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->query) return from;
  const dtNavMeshQuery& q = *impl_->query;

  glm::vec3 start{0.f};
  const dtPolyRef startRef = impl_->Nearest(from, kDefaultExtents, start);
  if (!startRef) return from;
  const float startPos[3] = {start.x, start.y, start.z};
  const float endPos[3] = {to.x, to.y, to.z};
  float result[3];
  std::array<dtPolyRef, kMaxVisited> visited{};
  int nvisited = 0;
  if (dtStatusFailed(q.moveAlongSurface(startRef, startPos, endPos, &impl_->filter, result, visited.data(), &nvisited,
                                        kMaxVisited)) ||
      nvisited == 0) {
    return start;
  }
  // The move works in the plane; take the height from the polygon it ended on.
  float h = result[1];
  if (dtStatusSucceed(q.getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
  return {result[0], result[1], result[2]};
}

std::vector<glm::vec3> NavMesh::DebugTriangles() const {
  std::vector<glm::vec3> out;
  if (!impl_) return out;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->mesh) return out;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[i];
      for (int j = 0; j < pd.triCount; ++j) {
        const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          // Low indices are the polygon's own corners, the rest are detail samples.
          const float* v = tri[k] < poly.vertCount ? &tile->verts[poly.verts[tri[k]] * 3]
                                                   : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
  return out;
}

}  // namespace engine
