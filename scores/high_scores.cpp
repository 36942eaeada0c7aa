#include "scores/high_scores.h"
void high_scores() {}
