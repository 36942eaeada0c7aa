#include "gfx/resources.h"
bitmap *strawberry, *pineapple, *plum, *banana, *go, *button1, *button2, *button3, *button4, *pass, *life,
    *face0, *face1, *face2, *face3, *face4, *facesad, *hand, *tick, *cross, *sound0, *sound1, *sound2;
noise *loose_life1, *loose_life2;
void load_resource_set() {}
void release_resource_set() {}
