// Built as a window source: the game's headers must be out of reach, so this must not build.
#include "game/GameTypes.h"
