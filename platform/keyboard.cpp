// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/keyboard.h"

#include <cstdint>

#include "platform/backend.h"
#include "platform/game_events.h"

namespace keyboard {
namespace {

// Holds keystrokes between the back end, which adds them with push(), and the program, which polls
// kbhit() and then reads getch(). The buffer is a ring of count entries from head on. An extended
// key takes one entry but two reads, with pending_scan carrying its second byte from one to the
// other.
struct keystroke {
    unsigned char ascii, scan;
};
keystroke buffer[capacity];
int head = 0, count = 0;
int pending_scan = -1;           // second byte of an extended key already half read
std::int64_t last_empty_tick = -1;
const platform::backend* last_backend = nullptr;  // a new back end starts its own clock

}  // namespace

int kbhit() {
    platform::backend& b = platform::current();
    b.pump();
    if (count > 0 || pending_scan >= 0) return 1;
    std::int64_t now = b.ticks();
    if (&b != last_backend) {
        last_backend = &b;
        last_empty_tick = -1;
    }
    // A second empty poll within one tick means the program is spinning, so the back end may idle;
    // the first only notes the tick.
    if (now == last_empty_tick) {
        b.idle();
    } else {
        last_empty_tick = now;
    }
    return 0;
}

int getch() {
    if (pending_scan >= 0) {
        int s = pending_scan;
        pending_scan = -1;
        return s;
    }
    if (count == 0) {
        platform::current().pump();
        if (count == 0) return 0;
    }
    keystroke k = buffer[head];
    head = (head + 1) % capacity;
    --count;
    if (k.ascii == 0) pending_scan = k.scan;
    return k.ascii;
}

bool push(unsigned char ascii, unsigned char scan) {
    // Reported before the full test, so a lost key is reported too.
    game_events::key(ascii, scan);
    if (count == capacity) return false;
    // With head 13 and count 4 the key goes to slot 17 % 15 = 2.
    buffer[(head + count) % capacity] = {ascii, scan};
    ++count;
    return true;
}

void clear() {
    head = count = 0;
    pending_scan = -1;
}

int waiting() { return count; }

}  // namespace keyboard
