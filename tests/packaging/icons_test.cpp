// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The desktop icons drawn from the face sprite: square, transparent around the
// face, its yellow at the centre, and the same share of the square covered at
// every size (each icon pixel averages the sprite area under it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/run.h"

namespace {

TEST(icons, every_size_is_the_face_on_a_transparent_square) {
    const std::filesystem::path dir = std::filesystem::path(game_dir()).parent_path() / "packaging/icons";
    double covered_at_256 = -1;
    for (int size : {256, 128, 64, 48, 32, 24, 22, 16}) {
        SCOPED_TRACE(size);
        const std::string file = (dir / (std::to_string(size) + ".png")).string();
        run_result r = run("/usr/bin/convert " + file +
                           " -format '%w %h %[fx:p{0,0}.a] %[pixel:p{w/2,h/2}] %[fx:mean.a]' info:");
        ASSERT_EQ(r.code, 0) << r.err;
        std::istringstream in(r.out);
        int w = 0, h = 0;
        double corner = -1, covered = -1;
        std::string centre;
        ASSERT_TRUE(in >> w >> h >> corner >> centre >> covered) << r.out;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        EXPECT_EQ(corner, 0);
        EXPECT_EQ(centre, "srgba(255,255,0,1)");
        if (covered_at_256 < 0) covered_at_256 = covered;
        EXPECT_GT(covered, 0.2);
        EXPECT_NEAR(covered, covered_at_256, 0.01);
    }
}

}  // namespace
