#include "quiz/quiz.h"
void quiz() {}
