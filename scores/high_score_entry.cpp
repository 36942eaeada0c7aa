// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/high_score_entry.h"

#include <cctype>
#include <cstring>

#include "gfx/colours.h"
#include "gfx/win.h"
#include "input/commands.h"
#include "platform/game_events.h"
#include "platform/graphics.h"
#include "scores/high_scores.h"
#include "scores/score_keeping.h"
#include "scores/score_table.h"

namespace {

// Lets a player whose score qualifies enter three initials, then records them and shows the table.
// Each round of the loop takes either a typed character, which fills the current place and moves
// on, or a command that changes the letter, moves the cursor or ends the entry. This string
// decides which characters may be typed and the order in which Up and Down step through them.
const char valid_characters[] = "*ABCDEFGHIJKLMNOPQRSTUVWXYZ .";
constexpr int num_valid = sizeof valid_characters - 1;

const int i_left = 220, i_top = 300, i_width = 180, i_height = 97;
const int u_top = 407, u_bottom = 411, u_right = i_left + i_width;

void draw_initials(const char* initials) {
    display_initials(initials, i_left, i_top, i_width, i_height, w_blue_grey, w_white);
}

void draw_cursor(int p) {
    setfillstyle(SOLID_FILL, w_black);
    bar(i_left, u_top, u_right, u_bottom);
    setfillstyle(SOLID_FILL, w_white);
    // Each place is a third of the width: for p = 1 the bar runs from x = 280 to 340.
    bar(i_left + p * i_width / 3, u_top, i_left + (p + 1) * i_width / 3, u_bottom);
}

// Position in valid_characters; 0 is never among them.
int valid_position(char c) {
    // strchr would match the terminator, and a round with no typed character would then count as
    // input.
    if (c == 0) return -1;
    const char* at = std::strchr(valid_characters, c);
    return at ? static_cast<int>(at - valid_characters) : -1;
}

}  // namespace

// A score that does not qualify returns before anything is drawn, so the caller's screen stays and
// no table is shown.
void high_score_entry(int score) {
    score_record table[num_scores];
    current_score_table(table);
    if (!qualifies(table, score)) return;

    flush_commands();
    cleardevice();
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    moveto(0, 0);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(200, 100, 200, 100);
    setcolor(w_white);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(getmaxx() / 2, 100, "Congratulations. You have achieved a high score.");
    outtextxy(getmaxx() / 2, 200, "Type your initials followed by 'return'.");
    settextjustify(LEFT_TEXT, TOP_TEXT);

    char initials[4] = "***";
    int p = 0;
    draw_initials(initials);
    draw_cursor(p);

    command co = None;
    do {
        char character = 0;
        co = get_command(&character);
        // Lower-case letters are taken as capitals. The cast matters because toupper is undefined
        // for negative values other than EOF.
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        if (valid_position(character) >= 0) {
            initials[p] = character;
            p = (p + 1) % 3;
            draw_initials(initials);
            draw_cursor(p);
            // In a do loop this goes to the condition, so co is still tested.
            continue;
        }
        switch (co) {
        case Up:
        case Down: {
            int at = valid_position(initials[p]);
            if (at < 0) at = 0;
            // Adding num_valid - 1 steps back without going negative: from 0, Down gives 28, the
            // full stop, and Up from there returns to the asterisk.
            at = co == Up ? (at + 1) % num_valid : (at + num_valid - 1) % num_valid;
            initials[p] = valid_characters[at];
            draw_initials(initials);
            break;
        }
        case Right:
            p = (p + 1) % 3;
            draw_cursor(p);
            break;
        case Left:
            // Two steps forward among three places is one step back, so Left from 0 goes to 2.
            p = (p + 2) % 3;
            draw_cursor(p);
            break;
        default:
            break;
        }
    } while (co != Enter && co != Exit);

    game_events::entry(initials, score);
    // Enter and Exit both lead here, so leaving early still records the initials as they stand,
    // "***" if none were changed.
    record_score(initials, score);
    high_scores();
}
