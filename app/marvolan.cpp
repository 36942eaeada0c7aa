// Replaced by the SDL main.
#include "shell/entry.h"
int main(int argc, char** argv) { return marvolan_main(argc, argv); }
