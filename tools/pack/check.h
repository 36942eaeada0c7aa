// What `marvolan-pack check` looks for.
#pragma once
#include <vector>

#include "tools/pack/source.h"

// What would make the game read the file otherwise than meant: blocks of other
// than five lines, lines it splits, a question it takes for a separator.
void check_structure(const pack& p, std::vector<problem>& problems);

// Stages the game cannot name or reward, characters the fonts cannot draw,
// words longer than a window's word buffer, answers given twice.
void check_content(const pack& p, std::vector<problem>& problems);

// Text that does not fit its window, laid out as the game's windows do it.
// Needs the graphics screen open.
void check_layout(const pack& p, std::vector<problem>& problems);
