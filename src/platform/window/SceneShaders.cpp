// The lit pass's shader text: one template, specialised by defines for each light set.
// Per pixel: ambient, the lamps and the spot (diffuse and a small highlight), glow, distance
// fog, tone mapping, vignette, gamma and a little dither against banding in the dark.
#include "platform/window/SceneShaders.h"

namespace engine {

namespace {

// Builds the GLSL text for one light set by putting a block of defines in front of two fixed
// bodies. SceneRenderer asks for both stages with the same LitVariant, so the array sizes and the
// names passed between the stages agree; a varying changed in one body must change in the other or
// the program won't link. The vertex stage copies the frame, draw and light vectors unchanged into
// flat outputs, and the pixel stage reads them by fixed index. Those indices must match the order
// in which SceneRenderer fills its slots.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uFrame[FRAME_SLOTS];
uniform vec4 uDraw[DRAW_SLOTS];
uniform mat4 uShadowMatrix;
#if LIGHT_SLOTS > 0
uniform vec4 uLights[LIGHT_SLOTS];
flat out vec4 fLights[LIGHT_SLOTS];
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
flat out vec4 fFrame[FRAME_SLOTS];
flat out vec4 fDraw[DRAW_SLOTS];
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
  vShadow = uShadowMatrix * world;
  // The texture lies on the world's axes, seen along the face's main axis: floors and
  // ceilings by x and z, walls by their length and the height.
  vec3 an = abs(vNormal);
  vec2 plane = an.y >= max(an.x, an.z) ? world.xz : (an.x >= an.z ? world.zy : world.xy);
  vUv = plane * uDraw[2].y;
  for (int i = 0; i < FRAME_SLOTS; ++i) fFrame[i] = uFrame[i];
  for (int i = 0; i < DRAW_SLOTS; ++i) fDraw[i] = uDraw[i];
#if LIGHT_SLOTS > 0
  for (int i = 0; i < LIGHT_SLOTS; ++i) fLights[i] = uLights[i];
#endif
}
)";

constexpr const char* kFragmentBody = R"(
precision highp float;
precision highp sampler2DArray;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
flat in vec4 fFrame[FRAME_SLOTS];
flat in vec4 fDraw[DRAW_SLOTS];
#if LIGHT_SLOTS > 0
flat in vec4 fLights[LIGHT_SLOTS];
#endif
#if GENERAL
// Only the lights that reach this draw (picked on the CPU): every pixel pays for each one.
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uSpotCount;
uniform vec4 uSpotPosRange[4];
uniform vec4 uSpotDir[4];
uniform vec4 uSpotColor[4];
uniform vec4 uSpotCone[4];
#endif
uniform sampler2DArray uSurfaces;
uniform sampler2DShadow uShadow;  // the flashlight's depth map (SpotShadow)
out vec4 fragColor;

// The surface: albedo and the highlight's strength, both scaled by the texture.
vec3 albedo;
float gloss;

vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 radiance) {
  float nl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  // The 24th power by squaring: pow() costs a log and an exp per pixel and light.
  float s = max(dot(n, h), 0.0);
  float s3 = s * s * s;
  float s6 = s3 * s3;
  float s12 = s6 * s6;
  float specular = s12 * s12 * gloss;
  return radiance * ((albedo + vec3(specular)) * nl);
}

// The lamp fall-off: 1 at the lamp, exactly 0 from the range on (by the squared distance).
float Falloff(float dd, float invRange2) {
  float q = dd * invRange2;
  float x = clamp(1.0 - q * q, 0.0, 1.0);
  return x * x / (1.0 + 0.25 * dd);
}

vec3 Point(vec3 n, vec3 v, vec4 posInvRange2, vec3 color) {
  vec3 d = posInvRange2.xyz - vWorld;
  float dd = dot(d, d);
  float att = Falloff(dd, posInvRange2.w);
  return Shade(n, v, d * inversesqrt(max(dd, 1e-8)), color * att);
}

// dir.w is 1 for the spot that casts shadows, 0 for the others.
vec3 Spot(vec3 n, vec3 v, vec4 posInvRange2, vec4 dir, vec3 color, vec4 cone) {
  vec3 d = posInvRange2.xyz - vWorld;
  float dd = dot(d, d);
  vec3 l = d * inversesqrt(max(dd, 1e-8));
  // The outer edge fades in, and a hot centre inside the cone, as a real torch has.
  vec2 k = clamp(dot(-l, dir.xyz) * cone.xz + cone.yw, 0.0, 1.0);
  k = k * k * (3.0 - 2.0 * k);
  float lit = dir.w > 0.5 ? textureProj(uShadow, vShadow) : 1.0;
  float att = Falloff(dd, posInvRange2.w) * k.x * (0.75 + 0.5 * k.y) * lit;
  return Shade(n, v, l, color * att);
}

// y^(1/2.2) on 0..1 as a polynomial in the fourth root, within a fifth of an 8-bit step:
// pow() costs a log and an exp per channel.
vec3 Gamma(vec3 y) {
  vec3 t = sqrt(sqrt(max(y, 0.0)));
  return t * (0.0333929 + t * (1.2414441 + t * (-0.4159368 + t * 0.1415297)));
}

void main() {
  vec4 eyeFog = fFrame[0];
  vec4 ambientExposure = fFrame[1];
  vec4 fogVignette = fFrame[2];
  vec4 screen = fFrame[3];
  vec4 albedoAlpha = fDraw[0];
  vec4 emissiveGlow = fDraw[1];

  vec3 n = normalize(vNormal);
  vec3 toEye = eyeFog.xyz - vWorld;
  float dd = dot(toEye, toEye);
  float inv = inversesqrt(max(dd, 1e-8));
  vec3 v = toEye * inv;
  float dist = dd * inv;
  if (dot(n, v) < 0.0) n = -n;  // planes and the inside of things are lit from the side seen
  // 128 in the texture stands for 1: the colour and the usual highlight as they are.
  // The mip level is the draw's (by its distance), not the pixel's: cheaper on the software
  // rasteriser than working it out from each quad of pixels.
  vec4 detail = textureLod(uSurfaces, vec3(vUv, fDraw[2].x), fDraw[2].z) * (255.0 / 128.0);
  albedo = albedoAlpha.rgb * detail.rgb;
  gloss = 0.05 * detail.a;
  vec3 c = ambientExposure.rgb * albedo;
#if GENERAL
  // Each loop runs exactly as many times as this draw has lights: a do-while under a guard
  // does not run its body once more, masked off, to find its condition false.
  if (uPointCount > 0) {
    int i = 0;
    do {
      c += Point(n, v, uPointPosRange[i], uPointColor[i]);
    } while (++i < uPointCount);
  }
  if (uSpotCount > 0) {
    int i = 0;
    do {
      c += Spot(n, v, uSpotPosRange[i], uSpotDir[i], uSpotColor[i].rgb, uSpotCone[i]);
    } while (++i < uSpotCount);
  }
#else
#if POINTS > 0
  for (int i = 0; i < POINTS; ++i) c += Point(n, v, fLights[2 * i], fLights[2 * i + 1].rgb);
#endif
#if SPOT
  c += Spot(n, v, fLights[SPOT_AT], fLights[SPOT_AT + 1], fLights[SPOT_AT + 2].rgb, fLights[SPOT_AT + 3]);
#endif
#endif
  c += emissiveGlow.rgb;
  float fogDepth = eyeFog.w * dist;
  float fog = exp(-fogDepth * fogDepth);
  // Glowing things carry further through the fog than lit ones.
  c = mix(fogVignette.rgb, c, clamp(fog + emissiveGlow.w * (1.0 - fog), 0.0, 1.0));
  vec2 q = gl_FragCoord.xy * screen.xy + screen.zw;
  float r = clamp((length(q) - 0.25) * (1.0 / 0.6), 0.0, 1.0);
  float vignette = 1.0 - fogVignette.w * (r * r * (3.0 - 2.0 * r));
  c = Gamma((vec3(1.0) - exp(-c * ambientExposure.w)) * vignette);
  // Interleaved gradient noise, moving each frame: half an 8-bit step either way.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)) + fFrame[4].x));
  c += (noise - 0.5) / 255.0;
  fragColor = vec4(c, albedoAlpha.a);
}
)";

// Zero for the general program, whose lights come in uniform arrays of their own. Zero also for a
// set with no lamps and no spot; the bodies then leave the light arrays out, as GLSL does not
// allow an array of length zero.
int LightSlots(const LitVariant& v) {
  if (v.general) return 0;
  return v.points * kPointSlots + (v.spot ? kSpotSlots : 0);
}

// The version line has to come first in the text, so the defines follow it and the body comes
// last. For the general program POINTS and SPOT are forced to 0, whatever the variant's other
// fields say.
std::string Defines(const LitVariant& v) {
  std::string d = "#version 300 es\n";
  d += "#define FRAME_SLOTS " + std::to_string(kFrameSlots) + "\n";
  d += "#define DRAW_SLOTS " + std::to_string(kDrawSlots) + "\n";
  d += "#define LIGHT_SLOTS " + std::to_string(LightSlots(v)) + "\n";
  d += "#define GENERAL " + std::string(v.general ? "1" : "0") + "\n";
  d += "#define POINTS " + std::to_string(v.general ? 0 : v.points) + "\n";
  d += "#define SPOT " + std::string(!v.general && v.spot ? "1" : "0") + "\n";
  // The spot's vectors follow those of all lamp slots, including slots filled with black lamps.
  // With two vectors a lamp, two lamp slots put the spot at fLights[4] to fLights[7].
  d += "#define SPOT_AT " + std::to_string(v.points * kPointSlots) + "\n";
  return d;
}

}  // namespace

// Rounds a lamp count up to a size that has a program, so that fewer programs are needed;
// SetLights fills the spare slots with black lamps. The first size that fits is taken, so
// kPointSlotCounts has to ascend for that to be the smallest.
int PointSlotsFor(int lamps) {
  for (int slots : kPointSlotCounts)
    if (lamps <= slots) return slots;
  // Reached when no listed size fits, so the result may be less than `lamps`. VariantFor sends
  // sets above kFastPointLights to the general program before it asks.
  return kFastPointLights;
}

// The 4 stands for vWorld, vNormal, vUv and vShadow, each counted as a whole vector even where it
// has fewer components. Init compares the sum for the largest light set with the driver's
// component limits divided by four, so a varying added to the bodies must be counted here too.
int LitVaryingVectors(const LitVariant& v) { return 4 + kFrameSlots + kDrawSlots + LightSlots(v); }

std::string LitVertexSource(const LitVariant& v) { return Defines(v) + kVertexBody; }

std::string LitFragmentSource(const LitVariant& v) { return Defines(v) + kFragmentBody; }

}  // namespace engine
