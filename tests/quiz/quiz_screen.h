// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A fixture with the headless back end, the resource set of the program's
// directory and the graphics screen, for the parts of the game one at a time.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "platform/headless/headless.h"
#include "support/run.h"

template <class backend_type = headless::backend>
class quiz_screen : public ::testing::Test {
protected:
    backend_type hb;
    std::unique_ptr<screen> scr;

    void SetUp() override {
        platform::install(&hb);
        std::filesystem::current_path(game_dir());
        load_resource_set();
        scr = std::make_unique<screen>();
        sound_level = 0;
    }
    void TearDown() override {
        scr.reset();
        release_resource_set();
    }

    // What the speaker would do for a tune, as (frequency) changes: 0 is silence.
    static std::vector<int> changes_of(const noise& n) {
        std::vector<int> out;
        int now = 0;
        for (int i = 0; i < n.duration; ++i) {
            int f = n.frequency[i] > 0 && n.frequency[i] <= 20000 ? n.frequency[i] : 0;
            if (f != now) out.push_back(now = f);
        }
        if (now != 0) out.push_back(0);
        return out;
    }
    std::vector<int> frequencies_since(std::size_t from) const {
        std::vector<int> out;
        for (std::size_t i = from; i < hb.speaker_changes.size(); ++i) out.push_back(hb.speaker_changes[i].second);
        return out;
    }
};
