#pragma once
// A medium-rectangle placement (one of three names scenes use for the same behaviour).

#include "game/placements/MediumRectanglePlacement.h"

class ShowMediumBannerAds final : public MediumRectanglePlacement {};
