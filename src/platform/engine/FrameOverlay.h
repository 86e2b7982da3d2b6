#pragma once
// FrameOverlay: what is drawn above the game and can take the frame over from it, the way a
// full-screen ad is another screen on a phone. The engine holds one (Engine::SetOverlay) and
// asks it once per frame, right after posted work; while it suspends the game, the frame ends
// there (see the phase table in Engine.h). It reaches its own objects through the engine; the
// game never sees it.

namespace engine {

class FrameOverlay {
 public:
  virtual ~FrameOverlay() = default;

  /// Every frame, suspended or not, with the frame's real delta (clamped like the game's): the
  /// overlay's own clock and controls. It may bring something up or take it down here.
  virtual void OverlayUpdate(float realDeltaSeconds) = 0;
  /// Asked right after OverlayUpdate: true while the game must stand still this frame.
  [[nodiscard]] virtual bool SuspendsGame() const = 0;
};

}  // namespace engine
