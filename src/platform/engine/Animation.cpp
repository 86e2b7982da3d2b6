// Animator controllers (boolean parameters, transitions, states that ease the object's local
// pose) and clip players with per-clip speed. Both run in the engine's late-update phase on
// scaled time, so a paused game freezes doors and buttons mid-move.
#include "platform/engine/Animation.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// Animator::SetBool stores a parameter and plays the matching transitions; Play notes the target
// state and the pose to start from, and EngineLateUpdate eases towards the target while progress_
// runs from 0 to 1, where 1 means at rest. The current state and clip are held by name and looked
// up again each frame, so edits to the lists take effect mid-move and a vanished entry ends the
// playback. ClipAnimation only keeps time: it advances a position until the clip's length and
// writes no pose.
const AnimatorState* FindState(const std::vector<AnimatorState>& states, const std::string& name) {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

glm::quat PoseRotation(const AnimatorState& s) { return glm::quat(glm::radians(s.rotation)); }

void ApplyPose(SceneObject& o, const AnimatorState& s) {
  o.SetLocalPosition(s.position);
  o.SetLocalRotation(PoseRotation(s));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Animator

void Animator::Awake() {
  if (defaultState.empty()) return;
  const AnimatorState* s = FindState(states, defaultState);
  if (!s) {
    engine().log().Warning("Animator on '" + sceneObject().Path() + "': no state '" + defaultState + "'");
    return;
  }
  // The starting state is where the object already is: no easing in.
  current_ = s->name;
  progress_ = 1.f;
  if (s->hasPose) ApplyPose(sceneObject(), *s);
}

// Transitions fire on each call, even when the value is unchanged. If several match, they play in
// list order and the last one with a known state wins.
void Animator::SetBool(const std::string& name, bool value) {
  auto it = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
  if (it == parameters.end())
    parameters.push_back({name, value});
  else
    it->value = value;
  // Copy: a played state must not see transitions edited under it.
  const std::vector<AnimatorTransition> list = transitions;
  for (const auto& t : list)
    if (t.parameter == name && t.value == value) Play(t.state);
}

bool Animator::GetBool(const std::string& name) const {
  for (const auto& p : parameters)
    if (p.name == name) return p.value;
  // An unknown parameter reads the same as one set to false; HasParameter tells them apart.
  return false;
}

bool Animator::HasParameter(const std::string& name) const {
  return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
}

bool Animator::HasState(const std::string& state) const { return FindState(states, state) != nullptr; }

void Animator::Play(const std::string& state) {
  const AnimatorState* s = FindState(states, state);
  if (!s) {
    engine().log().Warning("Animator on '" + sceneObject().Path() + "': no state '" + state + "'");
    return;
  }
  current_ = s->name;
  if (!s->hasPose) {
    progress_ = 1.f;
    return;
  }
  // Starting from the present pose lets a move interrupted halfway turn round without a jump.
  fromPos_ = sceneObject().LocalPosition();
  fromRot_ = sceneObject().LocalRotation();
  progress_ = 0.f;
  // Written as a negation so that a NaN duration also snaps to the pose.
  if (!(s->duration > 0.f)) {
    ApplyPose(sceneObject(), *s);
    progress_ = 1.f;
  }
}

void Animator::EngineLateUpdate() {
  if (progress_ >= 1.f) return;
  const AnimatorState* s = FindState(states, current_);
  if (!s || !s->hasPose) {
    progress_ = 1.f;
    return;
  }
  // Checked again because the duration may have changed since Play, and the step below divides by
  // it.
  if (!(s->duration > 0.f)) {
    ApplyPose(sceneObject(), *s);
    progress_ = 1.f;
    return;
  }
  // With a duration of 2, speed 1 and a frame of 0.5 s the step is 0.25. A negative speed counts
  // as 0, so the move halts and does not run backwards.
  const float step = engine().time().deltaTime() * std::max(0.f, speed) / s->duration;
  progress_ = std::min(1.f, progress_ + step);
  if (progress_ >= 1.f) {
    ApplyPose(sceneObject(), *s);  // exact end pose, no rounding drift
    return;
  }
  // Smoothstep: slow at both ends, so progress 0.25 gives about 0.16 and 0.5 gives 0.5.
  const float t = progress_ * progress_ * (3.f - 2.f * progress_);
  sceneObject().SetLocalPosition(glm::mix(fromPos_, s->position, t));
  sceneObject().SetLocalRotation(glm::slerp(fromRot_, PoseRotation(*s), t));
}

// ---------------------------------------------------------------------------------------
// ClipAnimation

bool ClipAnimation::HasClip(const std::string& name) const {
  return std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c.name == name; });
}

bool ClipAnimation::SetSpeed(const std::string& clip, float speed) {
  for (auto& c : clips)
    if (c.name == clip) {
      c.speed = speed;
      return true;
    }
  return false;
}

bool ClipAnimation::Play(const std::string& clip) {
  // An unknown name leaves the clip now playing untouched.
  if (!HasClip(clip)) return false;
  playing_ = clip;
  position_ = 0.f;
  return true;
}

void ClipAnimation::EngineLateUpdate() {
  if (playing_.empty()) return;
  auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.name == playing_; });
  if (it == clips.end()) {
    playing_.clear();
    return;
  }
  // The position is in clip time: at speed 2 a clip of length 3 ends after 1.5 s.
  position_ += engine().time().deltaTime() * it->speed;
  if (position_ >= it->length) {
    playing_.clear();
    position_ = 0.f;
  }
}

}  // namespace engine
