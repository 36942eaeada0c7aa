// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Sprites and their tunes.
#pragma once
#include <cstdint>
#include <cstdio>

class noise {
public:
    std::int16_t duration;
    std::int16_t frequency[550];

    explicit noise(const char* file_name);
    // Read from a data file already open, which it closes.
    explicit noise(std::FILE* file);
    void play();
};

class bitmap {
public:
    std::int16_t width;
    std::int16_t height;
    std::uint8_t used[50][50];    // [x][y]
    std::uint8_t colour[50][50];  // [x][y]
    noise* noise1;
    noise* noise2;

    bitmap(const char* file_name, int wdth, int hght);
    ~bitmap();
};

class picture;

void del(bitmap*& ptr);
void del(noise*& ptr);
void del(picture*& ptr);
