// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Where the score table lives, and how a new entry gets into it when other
// copies of the game may be writing it too.
#pragma once
#include <string>

#include "scores/score_file.h"

struct score_place {
    std::string file;   // the table, read and rewritten
    std::string stock;  // read in its place while it does not exist yet; empty when none
};

// "scores" in the program's directory when the game may write there, as in a
// build or a copy in a home folder, and no package installed it (a file
// "installed" beside the data says a package did). Otherwise the
// player's own table, $XDG_DATA_HOME/marvolan/scores, by default
// ~/.local/share/marvolan/scores, which starts as a copy of the stock table
// "scores" in the program's directory.
score_place find_score_place();

// The ten entries a finished game is measured against, the player's entries
// kept for later among them: those are merged into the table first when it
// can be written. When the table exists but cannot be read, or may not be
// written, it is never written.
void current_score_table(score_record table[num_scores]);

// Up to `max` records for the score screen: the file's, or the table in
// memory once it holds an entry of this run.
int shown_score_records(score_record* out, int max);

// Under an exclusive lock on a file beside the table, the table is read
// afresh, the player's entries kept for later and then this one merged into
// it by the rules of the table and the table rewritten, so that entries made
// meanwhile by other copies are kept. When it cannot be written the entry is
// kept for later (scores/pending_scores.h) and the run plays on with a table
// in memory that shows it; one line on standard error says why, once, and
// whether the entry is kept for later or lost.
void record_score(const char* initials, int score);
