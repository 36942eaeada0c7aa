#include "input/commands.h"
int mouse_present = 0;
void flush_commands() {}
command get_command(char* character) { if (character) *character = 0; return None; }
