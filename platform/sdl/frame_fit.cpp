// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/frame_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {

placement frame_placement(int win_w, int win_h) {
    placement p;
    if (win_w <= 0 || win_h <= 0) return p;
    const std::int64_t w = win_w, h = win_h;
    // Rounded to the nearest pixel, which never passes the window's edge.
    if (w * 3 <= h * 4) {
        p.w = win_w;
        p.h = static_cast<int>(std::max<std::int64_t>(1, (w * 3 + 2) / 4));
    } else {
        p.h = win_h;
        p.w = static_cast<int>(std::max<std::int64_t>(1, (h * 4 + 1) / 3));
    }
    p.x = (win_w - p.w) / 2;
    p.y = (win_h - p.h) / 2;
    return p;
}

namespace {

// Rounded shares that sum to exactly the full weight: the largest takes the rest.
void close_pixel(axis_filter& f, std::size_t from) {
    int sum = 0;
    std::size_t big = from;
    for (std::size_t k = from; k < f.taps.size(); ++k) {
        sum += f.taps[k].weight;
        if (f.taps[k].weight > f.taps[big].weight) big = k;
    }
    f.taps[big].weight += full_weight - sum;
    f.first.push_back(static_cast<int>(f.taps.size()));
}

void add_tap(axis_filter& f, std::size_t from, int source, int weight) {
    if (weight <= 0) return;
    for (std::size_t k = from; k < f.taps.size(); ++k)
        if (f.taps[k].source == source) {
            f.taps[k].weight += weight;
            return;
        }
    f.taps.push_back({source, weight});
}

}  // namespace

axis_filter make_filter(int in, int out) {
    axis_filter f;
    f.first.push_back(0);
    if (in <= 0 || out <= 0) return f;
    f.first.reserve(static_cast<std::size_t>(out) + 1);
    const double scale = static_cast<double>(out) / in;
    for (int i = 0; i < out; ++i) {
        const std::size_t from = f.taps.size();
        if (out >= in) {
            // Sharp bilinear: the blend is squeezed into the output pixel that
            // straddles the edge between two source pixels.
            double texel = (i + 0.5) / scale, whole = std::floor(texel), c = texel - whole - 0.5;
            double region = 0.5 - 0.5 / scale;
            double p = whole + (c - std::clamp(c, -region, region)) * scale;
            double base = std::floor(p);
            int w1 = static_cast<int>(std::lround((p - base) * full_weight));
            int s0 = std::clamp(static_cast<int>(base), 0, in - 1), s1 = std::min(s0 + 1, in - 1);
            add_tap(f, from, s0, full_weight - w1);
            add_tap(f, from, s1, w1);
            if (f.taps.size() == from) f.taps.push_back({s0, 0});
        } else {
            // Area average: output i covers source [i * in, (i + 1) * in) in units of 1/out.
            const std::int64_t lo = static_cast<std::int64_t>(i) * in, hi = lo + in;
            // Rounded as running sums, so that no source pixel loses more than its share of a unit.
            auto upto = [&](std::int64_t at) { return ((at - lo) * full_weight * 2 + in) / (2 * in); };
            for (std::int64_t s = lo / out; s * out < hi && s < in; ++s) {
                std::int64_t a = std::max(lo, s * out), b = std::min(hi, (s + 1) * out);
                add_tap(f, from, static_cast<int>(s), static_cast<int>(upto(b) - upto(a)));
            }
            if (f.taps.size() == from) f.taps.push_back({static_cast<int>(std::min<std::int64_t>(lo / out, in - 1)), 0});
        }
        close_pixel(f, from);
    }
    return f;
}

void rows_touched(const axis_filter& rows, int top, int bottom, int& first, int& last) {
    first = 0;
    last = -1;
    const int n = static_cast<int>(rows.first.size()) - 1;
    for (int i = 0; i < n; ++i)
        for (int k = rows.first[i]; k < rows.first[i + 1]; ++k) {
            int s = rows.taps[k].source;
            if (s >= top && s <= bottom) {
                if (last < first) first = i;
                last = i;
                break;
            }
        }
}

namespace {

bool same_taps(const axis_filter& f, int a, int b) {
    int n = f.first[a + 1] - f.first[a];
    if (n != f.first[b + 1] - f.first[b]) return false;
    for (int k = 0; k < n; ++k) {
        const tap &x = f.taps[f.first[a] + k], &y = f.taps[f.first[b] + k];
        if (x.source != y.source || x.weight != y.weight) return false;
    }
    return true;
}

}  // namespace

namespace {

// A weighted mean of 32-bit pixels, each byte on its own (any layout with
// 8-bit channels), rounded to nearest.
template <class Pixel>
std::uint32_t blend(const tap* t, int n, Pixel pixel) {
    std::uint32_t sum[4] = {0, 0, 0, 0};  // 255 * 4096 at most per byte
    for (int k = 0; k < n; ++k) {
        std::uint32_t c = pixel(t[k].source), w = static_cast<std::uint32_t>(t[k].weight);
        for (int byte = 0; byte < 4; ++byte) sum[byte] += (c >> (8 * byte) & 255) * w;
    }
    std::uint32_t out = 0;
    for (int byte = 0; byte < 4; ++byte) out |= ((sum[byte] + full_weight / 2) / full_weight) << (8 * byte);
    return out;
}

// Two pixels mixed, `w` (of 256) of the second: two bytes at a time, each in
// a 16-bit lane that 255 * 256 cannot overflow.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    std::uint32_t lo = ((a & 0x00ff00ffu) * v + (b & 0x00ff00ffu) * w + 0x00800080u) >> 8 & 0x00ff00ffu;
    std::uint32_t hi = ((a >> 8 & 0x00ff00ffu) * v + (b >> 8 & 0x00ff00ffu) * w + 0x00800080u) & 0xff00ff00u;
    return lo | hi;
}

inline std::uint32_t share_of_256(int weight) {
    return static_cast<std::uint32_t>((weight * 256 + full_weight / 2) / full_weight);
}

// One source row filtered across into columns x0..x1 of `out`.
void scale_across(const axis_filter& cols, const std::uint32_t lut[16], const std::uint8_t* src, std::uint32_t* out,
                  int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        const int k = cols.first[x], n = cols.first[x + 1] - k;
        const tap* t = &cols.taps[k];
        if (n == 1) out[x] = lut[src[t->source] & 15];
        else if (n == 2) out[x] = mix(lut[src[t[0].source] & 15], lut[src[t[1].source] & 15], share_of_256(t[1].weight));
        else out[x] = blend(t, n, [&](int s) { return lut[src[s] & 15]; });
    }
}

}  // namespace

// Separable: each source row is filtered across once (kept while the output
// rows below still use it), then output rows are means of those rows.
void scale_rows(const axis_filter& cols, const axis_filter& rows, const std::uint32_t lut[16],
                const std::uint8_t* frame, int frame_w, std::uint8_t* out, int pitch, int first, int last) {
    scale_rect(cols, rows, lut, frame, frame_w, out, pitch, first, last, 0, static_cast<int>(cols.first.size()) - 2);
}

void scale_rect(const axis_filter& cols, const axis_filter& rows, const std::uint32_t lut[16],
                const std::uint8_t* frame, int frame_w, std::uint8_t* out, int pitch, int first, int last, int x0,
                int x1) {
    const int out_w = static_cast<int>(cols.first.size()) - 1;
    const int out_h = static_cast<int>(rows.first.size()) - 1;
    first = std::max(first, 0);
    last = std::min(last, out_h - 1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, out_w - 1);
    if (out_w <= 0 || first > last || x0 > x1) return;
    const std::size_t span = static_cast<std::size_t>(x1 - x0 + 1) * 4;
    int slots = 1;
    for (int y = first; y <= last; ++y) slots = std::max(slots, rows.first[y + 1] - rows.first[y]);
    ++slots;
    std::vector<std::uint32_t> across(static_cast<std::size_t>(slots) * out_w);
    std::vector<int> held(static_cast<std::size_t>(slots), -1);
    int next_slot = 0;
    auto row_across = [&](int source) -> const std::uint32_t* {
        for (int i = 0; i < slots; ++i)
            if (held[i] == source) return &across[static_cast<std::size_t>(i) * out_w];
        // Sources only go down the frame, so the oldest slot is the one to reuse.
        int i = next_slot;
        next_slot = (next_slot + 1) % slots;
        held[i] = source;
        std::uint32_t* r = &across[static_cast<std::size_t>(i) * out_w];
        scale_across(cols, lut, frame + static_cast<std::ptrdiff_t>(source) * frame_w, r, x0, x1);
        return r;
    };
    std::vector<const std::uint32_t*> sources;
    for (int y = first; y <= last; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
        if (y > first && same_taps(rows, y, y - 1)) {
            std::memcpy(row + x0, out + static_cast<std::ptrdiff_t>(y - 1) * pitch + static_cast<std::ptrdiff_t>(x0) * 4,
                        span);
            continue;
        }
        const tap* rt = &rows.taps[rows.first[y]];
        const int rn = rows.first[y + 1] - rows.first[y];
        if (rn == 1) {
            std::memcpy(row + x0, row_across(rt->source) + x0, span);
            continue;
        }
        if (rn == 2) {
            const std::uint32_t *a = row_across(rt[0].source), *b = row_across(rt[1].source);
            const std::uint32_t w = share_of_256(rt[1].weight);
            for (int x = x0; x <= x1; ++x) row[x] = mix(a[x], b[x], w);
            continue;
        }
        sources.clear();
        for (int j = 0; j < rn; ++j) sources.push_back(row_across(rt[j].source));
        // The taps index `sources` here, not the frame.
        std::vector<tap> local(rt, rt + rn);
        for (int j = 0; j < rn; ++j) local[j].source = j;
        for (int x = x0; x <= x1; ++x) row[x] = blend(local.data(), rn, [&](int j) { return sources[j][x]; });
    }
}

}  // namespace sdl
