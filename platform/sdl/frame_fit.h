// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Where the 640 x 480 frame goes in a window of any size, and how its pixels
// are spread over that area. Nothing here depends on SDL.
//
// The frame fills the largest 4:3 area of the window, centred. Scaled up it
// is sharp bilinear: each frame pixel is a solid block, and only the one
// output pixel where two blocks meet is a blend of the two. Every window size
// then gets the whole area (a plain whole-number scale would leave a 1279-wide
// window at 1x), with no uneven pixel columns. Scaled down, each output pixel
// is the average of the frame pixels it covers, so thin strokes fade instead
// of vanishing.
#pragma once
#include <cstdint>
#include <vector>

namespace sdl {

struct placement {
    int x = 0, y = 0, w = 0, h = 0;
};

// The frame's area in a window of `win_w` x `win_h` pixels; empty when the
// window is.
placement frame_placement(int win_w, int win_h);

// One source pixel's share of an output pixel, in 1/4096ths.
struct tap {
    int source = 0;
    int weight = 0;
};

// The taps of each output pixel along one axis: output i uses
// taps[first[i]] .. taps[first[i + 1] - 1], whose weights sum to 4096.
struct axis_filter {
    std::vector<int> first;
    std::vector<tap> taps;
};
constexpr int full_weight = 4096;

// `out` output pixels from `in` source pixels.
axis_filter make_filter(int in, int out);

// The output rows whose taps touch source rows top..bottom, as [first, last];
// first > last when none. (Of a filter across, the same for columns.)
void rows_touched(const axis_filter& rows, int top, int bottom, int& first, int& last);

// Scales the frame (colour numbers, `lut` their 32-bit pixels) into output
// rows first..last of an area `cols.first.size() - 1` pixels wide, `pitch`
// bytes a row; `out` points at the area's top-left pixel.
void scale_rows(const axis_filter& cols, const axis_filter& rows, const std::uint32_t lut[16],
                const std::uint8_t* frame, int frame_w, std::uint8_t* out, int pitch, int first, int last);
// The same for output columns x0..x1 of those rows only; the rest of `out` is
// left as it was.
void scale_rect(const axis_filter& cols, const axis_filter& rows, const std::uint32_t lut[16],
                const std::uint8_t* frame, int frame_w, std::uint8_t* out, int pitch, int first, int last, int x0,
                int x1);

}  // namespace sdl
