// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Reading "help.txt" one screen row at a time, as a text stream.
#pragma once
#include <cstdio>

#include "platform/data_file.h"

struct help_stream : dos::small_file {
    bool failed = false;  // a read found nothing left: the last row is drawn
    bool at_end = false;  // the last line had no line end
};

// Up to `size` - 1 characters, stopping after a line feed, which is consumed
// and not stored; carriage returns are dropped. A longer line stops at the
// limit and its rest is the next row. At the end of the file with nothing
// read, `buff` is empty and the stream has failed. The end of the limit
// counts as the end of the file.
void read_help_line(help_stream& in, char* buff, int size);
