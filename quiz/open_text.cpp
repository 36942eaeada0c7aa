// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/open_text.h"

#include <cstring>

// Scrambles and descrambles question lines with a running shift over this alphabet. Both
// directions start the shift at the line's length modulo the alphabet's, then take it from the
// scrambled character just handled, so each undoes the other. The whole-file functions apply the
// same routines line by line through each_line.
const char* k = "Rop8J5kAaH31.mStB9FrgeLfQhXdiVU6nj2sPDT!cIKC)ZGvuE?OW(7xy-z',qlwNb 0MY4";

namespace {

int position_in_k(char c) {
    // strchr would find the terminator and give a place past the last character.
    if (c == '\0') return -1;
    const char* p = std::strchr(k, c);
    return p ? static_cast<int>(p - k) : -1;
}

bool each_line(std::string& file, void (*change)(char*)) {
    std::string out = file;
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::size_t stop = end > start && out[end - 1] == '\r' ? end - 1 : end;
        std::string line = out.substr(start, stop - start);
        // The change works on a C string, so a NUL would cut the line short.
        if (line.find('\0') != std::string::npos) return false;
        change(line.data());
        out.replace(start, stop - start, line);
        start = end + 1;
    }
    file = out;
    return true;
}

}  // namespace

void open_text(char* text) {
    int k_l = static_cast<int>(std::strlen(k));
    int t_l = static_cast<int>(std::strlen(text));
    int kp = t_l % k_l;
    for (int c = 0; c < t_l; ++c) {
        int i = position_in_k(text[c]);
        if (i < 0) continue;
        int d = i - kp;
        // With 71 characters, place 1 in a line of length 3 gives -2, then 69; close_text gets
        // back (69 + 3) % 71 = 1.
        if (d < 0) d += k_l;
        text[c] = k[d];
        kp = i;  // the stored character's place, not the one that replaced it
    }
}

void close_text(char* text) {
    int k_l = static_cast<int>(std::strlen(k));
    int t_l = static_cast<int>(std::strlen(text));
    int kp = t_l % k_l;
    for (int c = 0; c < t_l; ++c) {
        int j = position_in_k(text[c]);
        if (j < 0) continue;
        int stored = (j + kp) % k_l;
        text[c] = k[stored];
        kp = stored;
    }
}

bool open_lines(std::string& file) { return each_line(file, open_text); }
bool close_lines(std::string& file) { return each_line(file, close_text); }
