// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/colours.h"
#include "scores/high_score_entry.h"
#include "scores/score_keeping.h"
#include "scores/screen_dir.h"

namespace {

using high_score_entry_test = screen_dir;

// A full table with equal scores in the middle and at the end. A new 10 ties with the last four,
// so it gets in and pushes JJJ out, while a 9 does not.
const std::string ties = "AAA 90\r\nBBB 50\r\nCCC 50\r\nDDD 40\r\nEEE 30\r\n"
                         "FFF 20\r\nGGG 10\r\nHHH 10\r\nIII 10\r\nJJJ 10\r\n";

// Script entries: a key by name, or "text:abc".
void play(probe_backend& hb, const std::vector<std::string>& inputs) {
    // Inputs come five ticks apart from tick 5. A lone "Return" ends the entry at 5, and the
    // closing one below comes at 10 + 20 = 30, when the score screen is up.
    std::int64_t t = 5;
    for (const std::string& in : inputs) {
        if (in.rfind("text:", 0) == 0) hb.text(t, in.substr(5));
        else hb.key(t, in);
        t += 5;
    }
    hb.key(t + 20, "Return");  // leaves the score screen that follows
}

// The initials stored with `score` 10 above the three older 10s of `ties`.
std::string stored_initials(const std::string& file) {
    std::size_t at = file.find("FFF 20\r\n");
    // "FFF 20\r\n" is 8 bytes long, so the three initials of the next record start at offset 8. No
    // case expects "?", so a missing row fails.
    return at == std::string::npos ? "?" : file.substr(at + 8, 3);
}

// The cells start as "***" and the cursor wraps both ways. For "wxyz" the first three letters fill
// the cells and z replaces w, giving ZXY. Left from the first cell goes to the third, so k lands
// there and the cursor wraps to the first; two more Lefts reach the second, where Up makes "*.K".
// The 7 and the "!" neither change a cell nor move the cursor. Escape stores the initials just as
// Return does.
TEST_F(high_score_entry_test, keys_edit_the_initials_as_typed_cycled_and_moved) {
    struct {
        std::vector<std::string> inputs;
        const char* initials;
    } cases[] = {
        {{"Return"}, "***"},
        {{"Escape"}, "***"},
        {{"text:wxyz", "Return"}, "ZXY"},
        {{"Up", "Return"}, ".**"},       // the up-arrow key steps back, from "*" to "."
        {{"Down", "Return"}, "A**"},     // the down-arrow key steps on
        {{"Down", "Down", "Down", "Up", "Escape"}, "B**"},
        {{"text:7", "text:j", "Return"}, "J**"},
        {{"text:a!b", "Return"}, "AB*"},
        {{"Right", "Right", "text:q", "Return"}, "**Q"},
        {{"Left", "text:k", "Left", "Left", "Up", "Return"}, "*.K"},
        {{"text:  .", "Home", "F1", "Tab", "Return"}, "  ."},
    };
    for (auto& c : cases) {
        // Each run changes the table, so each case starts from a new copy, and from a new backend
        // whose clock suits the times in play.
        write_file("scores", ties);
        probe_backend local;
        platform::install(&local);
        play(local, c.inputs);
        high_score_entry(10);
        EXPECT_EQ(stored_initials(read_file("scores")), c.initials) << c.inputs.front();
    }
    platform::install(&hb);
}

TEST_F(high_score_entry_test, shows_the_prompt_and_moves_the_cursor_along_the_typed_letters) {
    write_file("scores", ties);
    hb.text(5, "wxyz");
    hb.key(30, "Return");
    hb.key(60, "Return");
    int cursor_cell = -1, prompt_ink = 0, box = 0;
    hb.on_idle = [&] {
        // Tick 20 lies between the typing at 5 and the Return at 30, while the entry is still
        // open.
        if (hb.ticks() != 20) return;
        for (int cell = 0; cell < 3; ++cell)
            if (pixel(220 + 60 * cell + 30, 409) == w_white) cursor_cell = cell;
        prompt_ink = ink(0, 100, 639, 130) + ink(0, 200, 639, 230);
        // The area is about 17,500 pixels, so the limit of 10000 leaves room for the letters.
        box = count(w_blue_grey, 220, 300, 400, 397);
    };
    high_score_entry(10);
    EXPECT_EQ(cursor_cell, 1);
    EXPECT_GT(prompt_ink, 500);
    EXPECT_GT(box, 10000);  // the blue-grey box, the letters drawn over it
    // The new record stands above the older 10s and JJJ is gone. The two 50s come out swapped
    // while the older 10s keep their order, so the comparison also pins how ties are sorted.
    EXPECT_EQ(read_file("scores"), "AAA 90\r\nCCC 50\r\nBBB 50\r\nDDD 40\r\nEEE 30\r\n"
                                   "FFF 20\r\nZXY 10\r\nGGG 10\r\nHHH 10\r\nIII 10\r\n");
}

TEST_F(high_score_entry_test, a_score_below_the_tenth_shows_nothing_and_writes_nothing) {
    write_file("scores", ties);
    // A marker in the middle of the screen: it lasts only if nothing is drawn over it. The memory
    // is indexed by y and then x, while pixel takes x first.
    display::memory[240][320] = w_red;
    hb.key(5, "Return");
    high_score_entry(9);
    EXPECT_EQ(hb.ticks(), 0);
    EXPECT_EQ(pixel(320, 240), w_red);
    EXPECT_EQ(read_file("scores"), ties);
}

// In the second case the three unreadable lines are dropped, 99999 is cut to 32767, and the new 30
// goes in third under the untouched "***". Rows of "*** 0" fill the table up to ten.
TEST_F(high_score_entry_test, a_damaged_or_missing_file_becomes_a_clean_table_of_ten) {
    struct {
        std::string before;
        int score;
        std::string after;
    } cases[] = {
        {"", 0, "*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n"},
        {"\x01garbage\nAAA 40\nZZZZZZZZZZZZ 7\n\xff\xff\xff\nBBB 99999\n", 30,
         "BBB 32767\r\nAAA 40\r\n*** 30\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n*** 0\r\n"},
    };
    for (auto& c : cases) {
        std::filesystem::remove("scores");
        if (!c.before.empty()) write_file("scores", c.before);
        probe_backend local;
        platform::install(&local);
        local.key(5, "Return");
        local.key(30, "Return");
        high_score_entry(c.score);
        EXPECT_EQ(read_file("scores"), c.after);
    }
    platform::install(&hb);
}

// The file stays as it was; the entry is shown at the top of the score
// screen that follows, one line says why, and it waits in the player's
// pending file beside the table. The next game that can write the table
// merges it in, once.
TEST_F(high_score_entry_test, when_the_table_cannot_be_written_the_entry_is_kept_for_later) {
    write_file("scores", ties);
    hb.text(5, "new");
    hb.key(10, "Return");
    hb.key(40, "Return");
    int rows = -1, top_score_left = -1;
    hb.on_idle = [&] {
        if (hb.ticks() != 30) return;
        rows = 0;
        for (int r = 1; r <= 13; ++r) rows += pixel(230, 75 + 30 * r) == w_blue_grey;
        top_score_left = 360;
        for (int x = 360; x > 281; --x)
            if (ink(x, 80, x, 105)) top_score_left = x;
    };
    const std::string pending = "scores.pending." + std::to_string(::geteuid());
    stderr_pipe err;
    {
        full_disk full;  // the new table cannot be written whole
        high_score_entry(500);
    }
    EXPECT_EQ(read_file("scores"), ties);
    EXPECT_EQ(names(), "scores scores.lock " + pending + " ");
    EXPECT_EQ(read_file(pending), "NEW 500\r\n");
    EXPECT_EQ(rows, 10);
    EXPECT_LT(top_score_left, 320);  // "500" in the top row, not "90"
    EXPECT_EQ(err.text(),
              "MARVOLAN: the scores are kept for later: " + (dir / "scores").string() + ": File too large\n");

    // The next game's start merges it; the game after adds its own entry only.
    score_record table[num_scores];
    current_score_table(table);
    const std::string merged = "NEW 500\r\nAAA 90\r\nBBB 50\r\nCCC 50\r\nDDD 40\r\n"
                               "EEE 30\r\nFFF 20\r\nGGG 10\r\nHHH 10\r\nIII 10\r\n";
    EXPECT_EQ(read_file("scores"), merged);
    EXPECT_EQ(names(), "scores scores.lock ");
    EXPECT_STREQ(table[0].initials, "NEW");
    hb.on_idle = nullptr;
    probe_backend again;
    platform::install(&again);
    again.key(5, "Return");
    again.key(30, "Return");
    high_score_entry(10);
    platform::install(&hb);
    EXPECT_EQ(read_file("scores"), "NEW 500\r\nAAA 90\r\nCCC 50\r\nBBB 50\r\nDDD 40\r\n"
                                   "EEE 30\r\nFFF 20\r\n*** 10\r\nGGG 10\r\nHHH 10\r\n");
}

}  // namespace
