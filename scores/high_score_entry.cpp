#include "scores/high_score_entry.h"
void high_score_entry(int) {}
