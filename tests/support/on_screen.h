// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A fixture with the headless back end installed and graphics mode open.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "gfx/screen.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

class on_screen : public ::testing::Test {
protected:
    headless::backend hb;
    std::unique_ptr<screen> s;

    void SetUp() override {
        platform::install(&hb);
        s = std::make_unique<screen>();
    }
    void TearDown() override { s.reset(); }

    static int pixel(int x, int y) { return display::memory[y][x]; }
    // Bounding box of every pixel not of colour `background`.
    struct box {
        int left = 9999, top = 9999, right = -1, bottom = -1;
        bool empty() const { return right < 0; }
    };
    static box ink(int background = 0) {
        box b;
        for (int y = 0; y < display::height; ++y)
            for (int x = 0; x < display::width; ++x)
                if (display::memory[y][x] != background) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};
