// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/resources.h"

#include <new>

#include "gfx/check_alloc.h"

// Holds the shared sprites and two tunes as global pointers, and loads or frees them as one set. A
// table pairs each sprite's global with the base name of its files, and both loading and release
// walk it, so an entry added there is covered by both.
bitmap *strawberry, *pineapple, *plum, *banana, *go, *button1, *button2, *button3, *button4, *pass, *life,
    *face0, *face1, *face2, *face3, *face4, *facesad, *hand, *tick, *cross, *sound0, *sound1, *sound2;
noise *loose_life1, *loose_life2;

namespace {

struct sprite {
    // The address of the global, so that loading can set it and del can null it.
    bitmap** global;
    const char* base;
};

// In loading order.
constexpr sprite sprites[] = {
    {&strawberry, "strawb"}, {&pineapple, "pineappl"}, {&plum, "plum"},       {&banana, "banana"},
    {&go, "go"},             {&button1, "button1"},    {&button2, "button2"}, {&button3, "button3"},
    {&button4, "button4"},   {&pass, "pass"},          {&life, "life"},       {&face0, "face0"},
    {&face1, "face1"},       {&face2, "face2"},        {&face3, "face3"},     {&face4, "face4"},
    {&facesad, "facesad"},   {&hand, "hand"},          {&tick, "tick"},       {&cross, "cross"},
    {&sound0, "sound0"},     {&sound1, "sound1"},      {&sound2, "sound2"},
};

}  // namespace

void load_resource_set() {
    for (const sprite& s : sprites) {
        *s.global = new (std::nothrow) bitmap(s.base, 50, 50);
        check_alloc(*s.global);
    }
    loose_life1 = new (std::nothrow) noise("looselif.no1");
    check_alloc(loose_life1);
    loose_life2 = new (std::nothrow) noise("looselif.no2");
    check_alloc(loose_life2);
}

// A picture reads its bitmap again when it is destroyed, so pictures must go before this runs.
void release_resource_set() {
    for (const sprite& s : sprites) del(*s.global);
    del(loose_life1);
    del(loose_life2);
}
