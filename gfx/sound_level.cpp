#include "gfx/sound_level.h"
int sound_level = 0;
