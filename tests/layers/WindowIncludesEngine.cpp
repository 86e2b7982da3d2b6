// Built as a window source: the engine's headers are within reach (the control case).
#include "platform/engine/Engine.h"
