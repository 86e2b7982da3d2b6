#pragma once
// The GLSL of the lit 3D pass, one program per kind of light set. A draw with a few lamps
// and at most the flashlight takes a program made for exactly that many lights, with
// everything the pixel shader needs handed down from the vertex shader as flat inputs: the
// software rasteriser fetches a uniform for each pixel on its own, but a flat input once
// per triangle. Other draws (more lamps, other spots) take the general program, which
// loops over the lights in uniform arrays. Every surface takes its detail from one texture
// array (SurfaceTextures), mapped by the world position seen along its face's main axis;
// the flashlight's light is shadowed by its depth map (SpotShadow).

#include <compare>
#include <cstddef>
#include <string>

namespace engine {

/// @brief At most this many lamps light a draw through a program of its own; more take the
/// general one.
inline constexpr int kFastPointLights = 4;

/// @brief The lamp counts that have programs of their own: a draw takes the smallest that
/// holds its lamps, the slots it leaves empty hold black lamps. Each program costs the
/// software rasteriser a compile when a frame first draws with it; a black lamp costs only
/// the pixels of the few draws that have one.
inline constexpr int kPointSlotCounts[] = {1, 2, kFastPointLights};

/// @brief The slot count for `lamps` (0..kFastPointLights): the smallest in kPointSlotCounts
/// that holds them.
[[nodiscard]] int PointSlotsFor(int lamps);

/// @brief Which program draws a call.
struct LitVariant {
  bool general = false;  // lights from uniform arrays, any number (points and spots ignored)
  int points = 0;        // lamp slots, one of kPointSlotCounts
  bool spot = false;     // and the one spot light

  friend auto operator<=>(const LitVariant&, const LitVariant&) = default;
};

/// @brief Slots of the per-frame uniform array `uFrame` (vec4 each).
enum FrameSlot : int {
  kFrameEyeFog = 0,        // eye position, fog density
  kFrameAmbientExposure,   // ambient colour, exposure
  kFrameFogVignette,       // fog colour, vignette strength
  kFrameScreen,            // vignette position from the fragment's pixel: scale xy, offset zw
  kFrameDither,            // dither phase, unused
  kFrameSlots
};

/// @brief Slots of the per-draw uniform array `uDraw` (vec4 each).
enum DrawSlot : int {
  kDrawAlbedo = 0,    // colour, alpha
  kDrawEmissiveGlow,  // emissive colour, how far the glow carries through the fog
  kDrawSurface,       // the surface texture's layer, repeats per metre, mip level, unused
  kDrawSlots
};

/// @brief vec4 slots a point light takes in `uLights` (position and 1/range², colour) and a
/// spot (position and 1/range², direction and whether it casts shadows (1) or not (0),
/// colour, cone: outer scale and offset, inner scale and offset).
inline constexpr int kPointSlots = 2;
inline constexpr int kSpotSlots = 4;

/// @brief Flat and smooth vec4 inputs the fragment shader of `v` takes (for the driver's limit).
[[nodiscard]] int LitVaryingVectors(const LitVariant& v);

[[nodiscard]] std::string LitVertexSource(const LitVariant& v);
[[nodiscard]] std::string LitFragmentSource(const LitVariant& v);

}  // namespace engine
