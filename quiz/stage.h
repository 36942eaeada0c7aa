// One stage: its screen, its questions in random order, its turns.
#pragma once
#include "quiz/game_state.h"

void play_stage(game_state& g);
