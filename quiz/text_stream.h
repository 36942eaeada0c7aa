// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A file read as DOS text: a line ends at a line feed, and the carriage
// return of a CR LF pair is not part of the line.
#pragma once
#include <cstdio>

constexpr int max_line = 249;  // characters one read takes at most

class text_stream {
public:
    std::FILE* file = nullptr;
    bool failed = true;  // a stream that is not open reads as failed
    bool at_end = false;

    text_stream() = default;
    text_stream(const text_stream&) = delete;
    text_stream& operator=(const text_stream&) = delete;
    ~text_stream() { close(); }

    void open(const char* name);
    void close();
    // Being at the end of the file alone does not make a stream bad.
    bool good() const { return !failed; }
};

// Reads into `buffer` (max_line + 1 bytes) up to the next line feed, which is
// taken but not stored, or until max_line characters are stored. A read that
// finds nothing left leaves the empty string and fails the stream.
void read_line(text_stream& s, char* buffer);
