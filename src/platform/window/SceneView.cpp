// Collects the frame's camera, shapes and lights from the scene graph for the renderer.
#include "platform/window/SceneView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Render.h"
#include "platform/window/SurfaceChoice.h"

namespace engine {

namespace {

// Turns the scene into plain data for one frame in two walks over the engine's objects. The first
// stops at the first live camera, because the second must know the camera's object to tell which
// shapes and lights it carries. The second makes a draw item from each live mesh renderer of a
// known shape and a point or spot entry from each live light. The lights are then sorted by how
// close their reach comes to the eye and cut to the view's limits.
bool Draws(const SceneObject& o) { return o.IsAlive() && !o.IsTemplate() && o.IsAttached() && o.ActiveInHierarchy(); }

// Accepts null, so the result of GetComponent can be passed straight in.
template <class T>
bool Live(const T* c) {
  return c && c->IsAlive() && c->enabled();
}

ViewCamera MakeCamera(const SceneObject& o, const Camera& cam, float aspect) {
  ViewCamera v;
  v.present = true;
  v.object = &o;
  v.position = o.Position();
  v.forward = o.Forward();
  const glm::vec3 up = o.Up();
  // The scene's axes are right +X, up +Y, forward +Z: a left-handed view.
  v.view = glm::lookAtLH(v.position, v.position + v.forward, up);
  // Non-finite settings take the defaults, as clamp and max do not reliably stop a NaN. The far
  // plane is held to at least twice the near one: near 50 and far 20 give far 100.
  const float fov = std::clamp(std::isfinite(cam.fieldOfView) ? cam.fieldOfView : 70.f, 5.f, 170.f);
  const float nearClip = std::max(std::isfinite(cam.nearClip) ? cam.nearClip : 0.05f, 0.001f);
  const float farClip = std::max(std::isfinite(cam.farClip) ? cam.farClip : 60.f, nearClip * 2.f);
  v.farClip = farClip;
  v.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.f ? aspect : 16.f / 9.f, nearClip, farClip);
  return v;
}

}  // namespace

SceneView GatherSceneView(const Engine& engine, float aspect) {
  SceneView view;
  const auto& objects = engine.AllObjects();
  for (const auto& up : objects) {
    const SceneObject& o = *up;
    if (!Draws(o)) continue;
    if (auto* cam = o.GetComponent<Camera>(); Live(cam)) {
      view.camera = MakeCamera(o, *cam, aspect);
      break;
    }
  }

  std::vector<PointLightData> points;
  std::vector<SpotLightData> spots;
  // On the camera's object or below it: the flashlight, the hand and what it holds.
  auto Carried = [&](const SceneObject& o) {
    return view.camera.object && (&o == view.camera.object || o.IsDescendantOf(view.camera.object));
  };
  for (const auto& up : objects) {
    const SceneObject& o = *up;
    if (!Draws(o)) continue;
    for (const auto& c : o.Components()) {
      if (!Live(c.get())) continue;
      if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
        DrawItem item;
        if (!ParseShapeKind(mr->shape, item.shape)) {
          ++view.unknownShapes;
          continue;
        }
        const glm::mat4 world = o.LocalToWorld();
        // A vertex is scaled by the size first, then moved by the offset, then placed by the
        // object, so the offset is in the object's own units and is not multiplied by the size.
        item.model = glm::scale(glm::translate(world, mr->offset), mr->size);
        // The inverse transpose keeps normals perpendicular to the surface when the scale differs
        // between axes.
        item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        if (item.shape == ShapeKind::Capsule) {
          const glm::vec3 s = glm::abs(o.LossyScale() * mr->size);
          item.capsuleAspect = s.x > 0.f ? s.y / s.x : 2.f;
        }
        SurfaceKind declared = SurfaceKind::Auto;
        if (mr->material) {
          item.color = mr->material->color;
          item.emissive = mr->material->emissive;
          declared = mr->material->surface;
        }
        item.surface = ChooseSurface(declared, item.shape, item.model, glm::vec3(item.color), item.emissive);
        item.onCamera = Carried(o);
        view.items.push_back(item);
      } else if (auto* light = dynamic_cast<const Light*>(c.get())) {
        // A negative intensity becomes black instead of taking light away.
        const glm::vec3 color = light->color * std::max(light->intensity, 0.f);
        const float range = std::max(light->range, 0.01f);
        if (light->type == "spot") {
          SpotLightData s;
          s.position = o.Position();
          s.direction = o.Forward();
          s.range = range;
          // The angle is the full cone in degrees: 60 gives a half angle of 30 and cosOuter of
          // about 0.866, while the inner cone ends at 18 degrees with cosInner of about 0.951.
          const float half = glm::radians(std::clamp(light->spotAngle, 1.f, 179.f) * 0.5f);
          s.cosOuter = std::cos(half);
          s.cosInner = std::cos(half * 0.6f);
          s.color = color;
          s.onCamera = Carried(o);
          spots.push_back(s);
        } else {
          points.push_back({o.Position(), range, color});
        }
      }
    }
  }

  // Too many lights: keep those that reach closest to the eye.
  const glm::vec3 eye = view.camera.position;
  // A light 10 away with range 8 scores 2 and goes before one 5 away with range 1, which scores 4.
  // Below zero the eye is within range.
  auto reachScore = [&](glm::vec3 p, float range) { return glm::length(p - eye) - range; };
  std::stable_sort(points.begin(), points.end(), [&](const PointLightData& a, const PointLightData& b) {
    return reachScore(a.position, a.range) < reachScore(b.position, b.range);
  });
  std::stable_sort(spots.begin(), spots.end(), [&](const SpotLightData& a, const SpotLightData& b) {
    // Carried spots go first whatever their score, so the cut below cannot drop them in favour of
    // one in the room.
    if (a.onCamera != b.onCamera) return a.onCamera;
    return reachScore(a.position, a.range) < reachScore(b.position, b.range);
  });
  if (points.size() > SceneView::kMaxPointLights) points.resize(SceneView::kMaxPointLights);
  if (spots.size() > SceneView::kMaxSpotLights) spots.resize(SceneView::kMaxSpotLights);
  view.points = std::move(points);
  view.spots = std::move(spots);
  return view;
}

}  // namespace engine
