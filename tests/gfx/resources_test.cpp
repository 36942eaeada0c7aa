// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/resources.h"
#include "gfx/sprite_files.h"

using namespace gfx_files;

// Gives each sprite a colour and a pitch from its place in the table, loads the whole set once,
// and then walks the table again to see that every global received its own files.
TEST(resources, each_global_loads_its_own_files_and_release_nulls_them_all) {
    struct {
        bitmap** global;
        const char* base;
    } sprites[] = {
        {&strawberry, "strawb"}, {&pineapple, "pineappl"}, {&plum, "plum"},       {&banana, "banana"},
        {&go, "go"},             {&button1, "button1"},    {&button2, "button2"}, {&button3, "button3"},
        {&button4, "button4"},   {&pass, "pass"},          {&life, "life"},       {&face0, "face0"},
        {&face1, "face1"},       {&face2, "face2"},        {&face3, "face3"},     {&face4, "face4"},
        {&facesad, "facesad"},   {&hand, "hand"},          {&tick, "tick"},       {&cross, "cross"},
        {&sound0, "sound0"},     {&sound1, "sound1"},      {&sound2, "sound2"},
    };
    const std::filesystem::path dir = temp_base("game");
    std::filesystem::create_directories(dir);
    int n = 0;
    for (auto& s : sprites) {
        // With 23 sprites the colours repeat after 16, but the pitches do not. strawberry (1) and
        // facesad (17) both get colour 1, while their tunes are 101 and 117.
        ++n;
        const std::string base = (dir / s.base).string();
        write_file(base + ".bmp", sprite_bytes([n](int, int) { return n % 16; }));
        write_file(base + ".no1", std::to_string(100 + n));
    }
    // The two tunes differ in length, so duration alone shows whether they were swapped.
    write_file((dir / "looselif.no1").string(), "1 2");
    write_file((dir / "looselif.no2").string(), "3 4 5");

    const auto was = std::filesystem::current_path();
    std::filesystem::current_path(dir);  // the files are found by bare names
    load_resource_set();
    // The working directory belongs to the whole process, so it is put back as soon as loading is
    // done.
    std::filesystem::current_path(was);

    // The count restarts so that the second walk gives each sprite the same number as the first.
    n = 0;
    for (auto& s : sprites) {
        SCOPED_TRACE(s.base);
        ++n;
        // Stops the test on a null global, because the next lines follow the pointer.
        ASSERT_NE(*s.global, nullptr);
        EXPECT_EQ((*s.global)->colour[10][10], n % 16);
        ASSERT_NE((*s.global)->noise1, nullptr);
        EXPECT_EQ((*s.global)->noise1->frequency[0], 100 + n);
        // No .no2 file was written for any sprite in the table, so a tune here would have come
        // from the wrong file.
        EXPECT_EQ((*s.global)->noise2, nullptr);
    }
    ASSERT_NE(loose_life1, nullptr);
    ASSERT_NE(loose_life2, nullptr);
    EXPECT_EQ(loose_life1->duration, 2);
    EXPECT_EQ(loose_life2->duration, 3);

    release_resource_set();
    for (auto& s : sprites) EXPECT_EQ(*s.global, nullptr);
    EXPECT_EQ(loose_life1, nullptr);
    EXPECT_EQ(loose_life2, nullptr);
}
