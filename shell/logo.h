#pragma once

void logo();
void intro_animation();
