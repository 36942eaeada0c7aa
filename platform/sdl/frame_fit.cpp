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

void scale_rows(const axis_filter& cols, const axis_filter& rows, const std::uint32_t lut[16],
                const std::uint8_t* frame, int frame_w, std::uint8_t* out, int pitch, int first, int last) {
    const int out_w = static_cast<int>(cols.first.size()) - 1;
    const int out_h = static_cast<int>(rows.first.size()) - 1;
    first = std::max(first, 0);
    last = std::min(last, out_h - 1);
    const bool cols_single = static_cast<int>(cols.taps.size()) == out_w;
    for (int y = first; y <= last; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
        if (y > first && same_taps(rows, y, y - 1)) {
            std::memcpy(row, out + static_cast<std::ptrdiff_t>(y - 1) * pitch, static_cast<std::size_t>(out_w) * 4);
            continue;
        }
        const tap* rt = &rows.taps[rows.first[y]];
        const int rn = rows.first[y + 1] - rows.first[y];
        if (rn == 1 && cols_single) {
            const std::uint8_t* src = frame + static_cast<std::ptrdiff_t>(rt->source) * frame_w;
            for (int x = 0; x < out_w; ++x) row[x] = lut[src[cols.taps[x].source] & 15];
            continue;
        }
        for (int x = 0; x < out_w; ++x) {
            const tap* ct = &cols.taps[cols.first[x]];
            const int cn = cols.first[x + 1] - cols.first[x];
            // Each byte of the pixel on its own: any 32-bit layout with 8-bit channels.
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < rn; ++j) {
                const std::uint8_t* src = frame + static_cast<std::ptrdiff_t>(rt[j].source) * frame_w;
                for (int k = 0; k < cn; ++k) {
                    std::uint32_t c = lut[src[ct[k].source] & 15];
                    std::uint64_t w = static_cast<std::uint64_t>(rt[j].weight) * static_cast<std::uint64_t>(ct[k].weight);
                    for (int byte = 0; byte < 4; ++byte) sum[byte] += (c >> (8 * byte) & 255) * w;
                }
            }
            constexpr std::uint64_t half = std::uint64_t{1} << 23;
            std::uint32_t pixel = 0;
            for (int byte = 0; byte < 4; ++byte) pixel |= static_cast<std::uint32_t>((sum[byte] + half) >> 24) << (8 * byte);
            row[x] = pixel;
        }
    }
}

}  // namespace sdl
