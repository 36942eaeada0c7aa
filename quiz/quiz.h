#pragma once

// One whole game, ending with the high-score step.
void quiz();
