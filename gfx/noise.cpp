// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <cctype>
#include <cstdio>

#include "base/timing.h"
#include "gfx/bitmap.h"
#include "platform/data_file.h"
#include "platform/speaker.h"

namespace {

// One decimal integer as the runtime's "%d" reads it; a value too large for a
// frequency is held at the 16-bit limits, which sound as silence.
bool read_integer(dos::small_file& f, int& value) {
    int c;
    do c = f.get();
    while (c != EOF && std::isspace(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = f.get();
    }
    if (c == EOF || !std::isdigit(c)) return false;
    long v = 0;
    for (; c != EOF && std::isdigit(c); c = f.get())
        if (v <= 32768) v = v * 10 + (c - '0');
    if (c != EOF) f.unget(c);
    if (negative) v = -v;
    value = static_cast<int>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    return true;
}

}  // namespace

noise::noise(const char* file_name) : noise(dos::open_data_file(file_name)) {}

noise::noise(std::FILE* file) : duration(0), frequency{} {
    dos::small_file f{file};
    if (!f.file) return;
    int value = 0;
    bool ok = read_integer(f, value);
    while (duration < 550 && ok) {
        frequency[duration++] = static_cast<std::int16_t>(value);
        ok = read_integer(f, value);
    }
    std::fclose(f.file);
}

void noise::play() {
    for (int t = 0; t < duration; ++t) {
        if (frequency[t] == 0)
            speaker::nosound();
        else
            speaker::sound(frequency[t]);
        jt_delay(10);
    }
    speaker::nosound();
}
