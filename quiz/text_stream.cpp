// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/text_stream.h"

#include "platform/data_file.h"

// Opens a data file and reads it line by line, with failed and at_end carrying the state between
// reads. A last line without a line feed sets only at_end, so it still counts as good, and the
// read after it fails.
void text_stream::open(const char* name) {
    close();
    file = dos::open_data_file(name);
    failed = file == nullptr;
    at_end = false;
}

void text_stream::close() {
    if (file) std::fclose(file);
    file = nullptr;
    failed = true;
    at_end = false;
}

namespace {

int get_char(std::FILE* f) {
    int c = std::getc(f);
    if (c == '\r') {
        int next = std::getc(f);
        if (next == '\n') return '\n';
        // A carriage return not followed by a line feed is kept as text, so the character after it
        // goes back.
        if (next != EOF) std::ungetc(next, f);
    }
    return c;
}

}  // namespace

void read_line(text_stream& s, char* buffer) {
    buffer[0] = '\0';
    if (s.failed || s.at_end || !s.file) {
        s.failed = true;
        return;
    }
    int n = 0;
    // A line of exactly 249 characters leaves its line feed unread, and the next read returns an
    // empty line.
    while (n < max_line) {
        int c = get_char(s.file);
        if (c == EOF) {
            if (n == 0)
                s.failed = true;
            else
                s.at_end = true;
            break;
        }
        if (c == '\n') break;
        buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = '\0';
}
