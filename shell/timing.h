// Delays, random numbers and the allocation check.
#pragma once

void jt_delay(long millisec);
float jtrand(float upto);
void randomize();
void check_alloc(const void* ptr);
