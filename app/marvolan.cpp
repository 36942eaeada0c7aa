// marvolan: the program in a window, on the SDL2 back end.
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
    sdl::backend b;
    platform::install(&b);
    return marvolan_main(argc, argv);
}
