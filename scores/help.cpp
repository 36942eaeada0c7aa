#include "scores/help.h"
void show_help() {}
