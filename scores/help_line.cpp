// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/help_line.h"

// Reads one row of help text and always ends it with a null when size is positive. A size of 1
// leaves no room to read anything, so the stream would never advance or fail.
void read_help_line(help_stream& in, char* buff, int size) {
    int n = 0;
    if (!in.file || in.failed || in.at_end) {
        in.failed = true;
    } else {
        while (n < size - 1) {
            int c = in.get();
            if (c == EOF) {
                if (n == 0) in.failed = true;
                else in.at_end = true;
                break;
            }
            if (c == '\n') break;
            // A dropped carriage return takes no room in the row.
            if (c == '\r') continue;
            buff[n++] = static_cast<char>(c);
        }
    }
    if (size > 0) buff[n] = 0;
}
