// Registration of the engine's own component types with the type registry, so scene files
// can place colliders, agents, animation, audio, lights, cameras and UI like game components.
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"

namespace engine {

// Describes the engine's component and record types to the registry passed in, one chained
// declaration per type. Each chain ties a text name to a C++ member pointer, and some add a base
// type, a numeric range, a callable operation or a check that reports bad values. The quoted names
// are what scene files use, so renaming a C++ member is harmless to them while changing a string
// is not. UI types are added last through a separate function on the same registry.
void RegisterEngineTypes(TypeRegistry& r) {
  r.Component<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("isStatic", &Collider::isStatic)
      .Field("navArea", &Collider::navArea)
      .Field("center", &Collider::center)
      .Validate([](const Collider& c, ValidationReport& rep) {
        const std::string& a = c.navArea;
        // The match is exact and case-sensitive: "walkable" passes, while "Walkable" or an empty
        // string is reported with the offending value quoted. A new area kind has to be added both
        // to this condition and to the message below.
        if (a != "auto" && a != "walkable" && a != "obstacle" && a != "none")
          rep.Problem(c, "navArea must be auto, walkable, obstacle or none, not '" + a + "'");
      });
  // Naming Collider as the base ties this type to the fields declared above, so only the box's own
  // size is listed here.
  r.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
  r.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
  // No Collider base is declared here, so isTrigger, navArea and the other collider fields are not
  // part of this registration.
  r.Component<CharacterMover>("CharacterMover")
      .Field("radius", &CharacterMover::radius)
      .Field("height", &CharacterMover::height);

  r.Component<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("updateRotation", &NavAgent::updateRotation);

  r.Record<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("hasPose", &AnimatorState::hasPose)
      .Field("position", &AnimatorState::position)
      .Field("rotation", &AnimatorState::rotation)
      .Field("duration", &AnimatorState::duration);
  r.Record<AnimatorTransition>("AnimatorTransition")
      .Field("parameter", &AnimatorTransition::parameter)
      .Field("value", &AnimatorTransition::value)
      .Field("state", &AnimatorTransition::state);
  r.Record<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("value", &AnimatorParameter::value);
  r.Component<Animator>("Animator")
      .Field("states", &Animator::states)
      .Field("parameters", &Animator::parameters)
      .Field("transitions", &Animator::transitions)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed);
  // The registered name differs from the C++ type: text says "AnimationClip", code says
  // AnimationClipInfo.
  r.Record<AnimationClipInfo>("AnimationClip")
      .Field("name", &AnimationClipInfo::name)
      .Field("length", &AnimationClipInfo::length)
      .Field("speed", &AnimationClipInfo::speed);
  r.Component<ClipAnimation>("ClipAnimation").Field("clips", &ClipAnimation::clips);

  // Range applies to the field named just before it, so its place in the chain matters: volume and
  // spatialBlend are each bound to 0..1, and the two distances carry no range. Op exposes a member
  // function by name instead of a value.
  r.Component<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Range(0, 1)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Range(0, 1)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
  // Has no fields to set; registering the name alone lets a scene place one.
  r.Component<AudioListener>("AudioListener");

  r.Component<MeshRenderer>("MeshRenderer")
      .Field("shape", &MeshRenderer::shape)
      .Field("material", &MeshRenderer::material)
      .Field("size", &MeshRenderer::size)
      .Field("offset", &MeshRenderer::offset);
  // "type" already names the component in scene files, so the kind of light goes by "lightType".
  r.Component<Light>("Light")
      .Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Validate([](const Light& l, ValidationReport& rep) {
        // Reads the C++ member type but reports it as lightType, the key an author would have to
        // correct. Only the exact lowercase words pass, so "Spot" is reported.
        if (l.type != "point" && l.type != "spot") rep.Problem(l, "lightType must be point or spot, not '" + l.type + "'");
      });
  r.Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip);

  RegisterUITypes(r);
}

}  // namespace engine
