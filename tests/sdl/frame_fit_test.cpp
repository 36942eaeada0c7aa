// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/frame_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Tries sixteen million windows, so the conditions are gathered in one bool and the test stops at
// the first bad size instead of reporting thousands.
TEST(frame_placement, fills_the_largest_centred_4_3_area_of_every_window_up_to_4000) {
    for (int h = 1; h <= 4000; ++h)
        for (int w = 1; w <= 4000; ++w) {
            sdl::placement p = sdl::frame_placement(w, h);
            // The frame lies inside the window, fills at least one side and is centred, with an
            // odd spare pixel going to the right or bottom. For a height of 479 the width is 639,
            // and 3 * 639 - 4 * 479 = 1 is within the tolerance. A height of 1 is let through
            // because the frame may not vanish.
            bool ok = p.w >= 1 && p.h >= 1 && p.x >= 0 && p.y >= 0 && p.x + p.w <= w && p.y + p.h <= h &&
                      (p.w == w || p.h == h) && p.x == (w - p.w) / 2 && p.y == (h - p.h) / 2 &&
                      // 4:3 to the nearest pixel on the side that does not fill.
                      (p.w == w ? std::abs(4 * p.h - 3 * w) <= 2 || p.h == 1 : std::abs(3 * p.w - 4 * h) <= 2);
            if (!ok) {
                ADD_FAILURE() << w << "x" << h << " gives " << p.w << "x" << p.h << " at " << p.x << "," << p.y;
                return;
            }
        }
}

TEST(frame_placement, known_windows) {
    // At 1280 x 479 the frame is 639 wide and starts at (1280 - 639) / 2 = 320. At 641 x 481
    // rounding lets it fill both sides. A window with no width or height gets an all-zero
    // placement, not the minimum of one pixel.
    struct {
        int w, h;
        sdl::placement want;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},  {1280, 479, {320, 0, 639, 479}}, {639, 479, {0, 0, 639, 479}},
        {641, 481, {0, 0, 641, 481}},     {1920, 1080, {240, 0, 1440, 1080}}, {480, 1000, {0, 320, 480, 360}},
        {1, 1, {0, 0, 1, 1}},             {0, 480, {0, 0, 0, 0}},           {-5, -5, {0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        sdl::placement p = sdl::frame_placement(c.w, c.h);
        EXPECT_EQ(p.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(p.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(p.h, c.want.h) << c.w << "x" << c.h;
    }
}

// Clustered around 480, 640 and their doubles, where a filter changes from shrinking to enlarging
// or an edge just misses a whole pixel.
const int sizes[] = {1, 2, 7, 320, 479, 480, 481, 639, 640, 641, 960, 1000, 1279, 1280, 1440, 1920, 4000};

TEST(frame_filter, every_output_pixel_takes_a_full_share_of_source_pixels_in_order) {
    for (int in : {480, 640})
        for (int out : sizes) {
            sdl::axis_filter f = sdl::make_filter(in, out);
            // The taps of output pixel i run from first[i] up to, but not including, first[i + 1],
            // so the list needs one closing entry.
            ASSERT_EQ(f.first.size(), static_cast<std::size_t>(out) + 1);
            int last_source = 0;
            std::vector<long> share(in, 0);
            for (int i = 0; i < out; ++i) {
                int sum = 0;
                ASSERT_LT(f.first[i], f.first[i + 1]) << in << "->" << out << " pixel " << i;
                for (int k = f.first[i]; k < f.first[i + 1]; ++k) {
                    const sdl::tap& t = f.taps[k];
                    // Equal sources are allowed, since neighbouring output pixels may share one;
                    // going backwards is not.
                    ASSERT_GE(t.source, last_source) << in << "->" << out << " pixel " << i;
                    ASSERT_LT(t.source, in);
                    ASSERT_GE(t.weight, 0);
                    last_source = t.source;
                    sum += t.weight;
                    share[t.source] += t.weight;
                }
                // The sum must be exact: a unit too few or too many would tint even a picture of
                // one colour.
                ASSERT_EQ(sum, sdl::full_weight) << in << "->" << out << " pixel " << i;
            }
            // Every source pixel counts as much as any other, to rounding.
            double fair = static_cast<double>(sdl::full_weight) * out / in;
            for (int s = 0; s < in; ++s)
                ASSERT_NEAR(share[s], fair, out >= in ? sdl::full_weight : 8) << in << "->" << out << " source " << s;
        }
}

TEST(frame_filter, scaled_up_only_the_pixel_on_an_edge_blends_and_from_twice_up_every_source_pixel_shows_solid) {
    for (int out : {640, 641, 960, 1000, 1279, 1280, 1281, 1440, 1920, 4000}) {
        sdl::axis_filter f = sdl::make_filter(640, out);
        std::vector<int> blends_at_edge(640, 0), solid(640, 0);
        for (int i = 0; i < out; ++i) {
            int n = f.first[i + 1] - f.first[i];
            const sdl::tap* t = &f.taps[f.first[i]];
            ASSERT_LE(n, 2) << out << " pixel " << i;
            // Two taps mean that the output pixel straddles the edge between two neighbours; it is
            // counted under the left one.
            if (n == 2) {
                ASSERT_EQ(t[1].source, t[0].source + 1) << out << " pixel " << i;
                ++blends_at_edge[t[0].source];
            } else {
                ++solid[t[0].source];
            }
        }
        for (int s = 0; s < 640; ++s) {
            ASSERT_LE(blends_at_edge[s], 1) << out << " edge after " << s;
            // From twice the size on, a source pixel spans at least two output pixels, so at least
            // one lies wholly inside it.
            if (out >= 1280) {
                ASSERT_GE(solid[s], 1) << out << " source " << s;
            }
            // At a whole multiple the edges fall between output pixels and nothing blends: at 1920
            // each source pixel gives exactly three solid ones.
            if (out % 640 == 0) {
                ASSERT_EQ(solid[s], out / 640) << out << " source " << s;
            }
        }
    }
}

// A small frame of colour numbers and the 32-bit pixels of the sixteen colours.
struct small_frame {
    int w, h;
    std::vector<std::uint8_t> px;
    std::uint32_t lut[16];
    small_frame(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, 0) {
        // The three lower bytes each change with c in their own way, so swapped or mixed-up bytes
        // show. Colour 0 is 0xff00ff00 and colour 15 is 0xffff0f0f.
        for (int c = 0; c < 16; ++c) lut[c] = 0xff000000u | static_cast<std::uint32_t>(c * 17) << 16 | (255 - c * 16) << 8 | c;
    }
    // Draws only the given output rows and columns into a copy of the picture passed in, and
    // returns that copy. The defaults reach far past any size used here and rely on scale_rect to
    // stop at the edge.
    std::vector<std::uint32_t> scaled(int out_w, int out_h, int first = 0, int last = 1 << 30,
                                      std::vector<std::uint32_t> into = {}, int x0 = 0, int x1 = 1 << 30) const {
        sdl::axis_filter cols = sdl::make_filter(w, out_w), rows = sdl::make_filter(h, out_h);
        // Only newly added pixels get this value; a picture passed in at full size keeps its own.
        // No colour in lut has 0x12 as its top byte, so a pixel left undrawn cannot pass for a
        // drawn one.
        into.resize(static_cast<std::size_t>(out_w) * out_h, 0x12345678);
        sdl::scale_rect(cols, rows, lut, px.data(), w, reinterpret_cast<std::uint8_t*>(into.data()), out_w * 4, first,
                        last, x0, x1);
        return into;
    }
};

// Averaging equal colours must give back the same number in every byte, with no loss from
// rounding, whether each side shrinks, stays or grows.
TEST(frame_scaling, a_solid_colour_stays_exactly_that_colour_at_every_size) {
    small_frame f(64, 48);
    std::fill(f.px.begin(), f.px.end(), 11);
    for (int out_w : {1, 5, 63, 64, 65, 128, 200})
        for (int out_h : {1, 3, 47, 48, 49, 96, 150}) {
            std::vector<std::uint32_t> out = f.scaled(out_w, out_h);
            for (std::uint32_t p : out) ASSERT_EQ(p, f.lut[11]) << out_w << "x" << out_h;
        }
}

TEST(frame_scaling, halved_a_checkerboard_becomes_its_average_and_doubled_it_stays_sharp) {
    small_frame f(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) f.px[y * 8 + x] = (x + y) % 2 ? 15 : 0;
    std::uint32_t a = f.lut[0], b = f.lut[15];
    // Each 2 x 2 block holds two pixels of either colour, so every output pixel is the plain
    // average, taken byte by byte with halves rounded up: 0 and 15 give 8, and the whole pixel is
    // 0xff808708.
    std::uint32_t mean = 0;
    for (int byte = 0; byte < 4; ++byte)
        mean |= (((a >> (8 * byte) & 255) + (b >> (8 * byte) & 255) + 1) / 2) << (8 * byte);
    for (std::uint32_t p : f.scaled(4, 4)) EXPECT_EQ(p, mean);
    std::vector<std::uint32_t> big = f.scaled(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(big[y * 16 + x], f.lut[f.px[(y / 2) * 8 + x / 2]]);
}

TEST(frame_scaling, redrawing_only_the_rows_and_columns_a_change_touches_gives_the_whole_new_picture) {
    small_frame before(64, 48);
    // As 7 and 16 share no factor, any sixteen pixels in a row show all sixteen colours, so
    // neighbours always differ and a stale pixel is likely to be seen.
    for (std::size_t i = 0; i < before.px.size(); ++i) before.px[i] = static_cast<std::uint8_t>(i * 7 % 16);
    struct {
        int top, bottom, left, right;
    } changes[] = {{0, 0, 0, 63}, {47, 47, 0, 63}, {10, 12, 0, 63}, {23, 24, 0, 63}, {0, 47, 0, 63},
                   {10, 12, 5, 9}, {0, 47, 63, 63}, {23, 24, 0, 0}, {30, 40, 31, 32}};
    for (auto& c : changes)
        for (int out_w : {1, 33, 64, 70, 128})
            for (int out_h : {1, 20, 47, 48, 49, 97, 150}) {
                // A fresh copy for each size keeps one change from adding to the next.
                small_frame after = before;
                for (int y = c.top; y <= c.bottom; ++y)
                    for (int x = c.left; x <= c.right; ++x)
                        after.px[y * 64 + x] = static_cast<std::uint8_t>((x + y * 3 + 1) % 16);
                sdl::axis_filter rows = sdl::make_filter(48, out_h), cols = sdl::make_filter(64, out_w);
                // Both ranges start out empty, so the checks below fail if rows_touched leaves
                // them unset. The same function serves columns, as it works on one axis filter at
                // a time.
                int first = 0, last = -1, x0 = 0, x1 = -1;
                sdl::rows_touched(rows, c.top, c.bottom, first, last);
                sdl::rows_touched(cols, c.left, c.right, x0, x1);
                ASSERT_LE(first, last);
                ASSERT_LE(x0, x1);
                std::vector<std::uint32_t> old = before.scaled(out_w, out_h);
                // Drawing just the touched part over the old picture must equal drawing everything
                // anew. A range one row or column too small would leave old pixels at its border,
                // where an output pixel blends changed and unchanged sources.
                EXPECT_EQ(after.scaled(out_w, out_h, first, last, old, x0, x1), after.scaled(out_w, out_h))
                    << "rows " << c.top << ".." << c.bottom << ", columns " << c.left << ".." << c.right << " at "
                    << out_w << " x " << out_h;
            }
}

}  // namespace
