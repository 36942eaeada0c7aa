#include "shell/front_menu.h"
int rewrite_front_screen = 0;
void run_front_menu() {}
void switch_sound() {}
