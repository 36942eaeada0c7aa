#pragma once

extern int rewrite_front_screen;

void run_front_menu();
void switch_sound();
