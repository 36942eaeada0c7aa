#include "shell/logo.h"
void logo() {}
void intro_animation() {}
