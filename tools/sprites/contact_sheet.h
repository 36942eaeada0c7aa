// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// One PNG showing every sprite on black, for looking the artwork over.
#pragma once
#include <string>
#include <vector>

#include "tools/sprites/grid.h"

// Sprites in rows of `columns`, each pixel drawn as a `scale` x `scale` block.
bool write_contact_sheet(const std::string& path, const std::vector<sprite_grid>& sprites, int columns,
                         int scale);
