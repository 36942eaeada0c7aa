// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "base/strings.h"

// Defines the program's fixed texts, which other sources reach through the header's extern
// declarations.
const char* const copyright = "Copyright (c) 2026 the Marvolan developers. ";
// marvolan-headless skips the length of "Version " here, so that prefix must stay.
const char* const version = "Version 1.1";
const char* const program_name = "MARVOLAN";
const char* const title = "Marvolan";
const char* const licence =
    "Licence: MIT for the code, CC BY 4.0 for the questions, help, sprites and tunes; "
    "the stroked fonts are made from the Hershey font data.";
