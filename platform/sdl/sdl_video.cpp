#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_stats.h"

namespace sdl {

namespace {

bool user_chose_driver() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d && *d;
}

// 2x when the desktop has room for it with a title bar, else 1x.
int opening_scale() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    return r.w >= 2 * display::width && r.h >= 2 * display::height + 40 ? 2 : 1;
}

// A GL renderer that the CPU draws (llvmpipe and its kind, as under Xvfb or
// in a virtual machine) costs ten times SDL's own software renderer.
bool drawn_by_cpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using get_string_t = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<get_string_t>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    return std::strstr(n, "llvmpipe") || std::strstr(n, "softpipe") || std::strstr(n, "Software Rasterizer");
}

// A renderer, or null when the window's own surface serves better.
SDL_Renderer* make_renderer(SDL_Window* w) {
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    if (r && !(chosen && *chosen) && drawn_by_cpu(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return r;
}

// Scales frame rows top..bottom into the surface at scale s, offset (ox, oy).
void draw_rows(SDL_Surface* surf, int s, int ox, int oy, int top, int bottom) {
    std::uint32_t rgb[16], lut[16];
    display::colours_rgb(rgb);
    for (int c = 0; c < 16; ++c)
        lut[c] = SDL_MapRGB(surf->format, static_cast<Uint8>(rgb[c] >> 16), static_cast<Uint8>(rgb[c] >> 8),
                            static_cast<Uint8>(rgb[c]));
    for (int y = top; y <= bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surf->pixels) +
                                                     static_cast<std::ptrdiff_t>(oy + y * s) * surf->pitch) + ox;
        const std::uint8_t* src = display::memory[y];
        for (int x = 0, o = 0; x < display::width; ++x)
            for (int k = 0; k < s; ++k) row[o++] = lut[src[x] & 15];
        for (int k = 1; k < s; ++k)
            std::memcpy(reinterpret_cast<Uint8*>(row) + static_cast<std::ptrdiff_t>(k) * surf->pitch, row,
                        static_cast<std::size_t>(display::width) * s * 4);
    }
}

// `drawn_us` (for the stats) is when the rows are in the surface, before it is shown.
void present_on_surface(video& v, std::int64_t& drawn_us) {
    SDL_Surface* surf = SDL_GetWindowSurface(v.window);
    int top = 0, bottom = 0;
    display::take_dirty(top, bottom);
    if (!surf || surf->format->BytesPerPixel != 4) return;
    int s = std::max(1, std::min(surf->w / display::width, surf->h / display::height));
    int ox = (surf->w - display::width * s) / 2, oy = (surf->h - display::height * s) / 2;
    if (ox < 0 || oy < 0) return;
    if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
    if (v.stale) {
        SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, 0, 0, 0));
        draw_rows(surf, s, ox, oy, 0, display::height - 1);
    } else if (top <= bottom) {
        draw_rows(surf, s, ox, oy, top, bottom);
    }
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    if (stats_on()) drawn_us = stats_now_us();
    if (v.stale) {
        SDL_UpdateWindowSurface(v.window);
    } else if (top <= bottom) {
        SDL_Rect band{ox, oy + top * s, display::width * s, (bottom - top + 1) * s};
        SDL_UpdateWindowSurfaceRects(v.window, &band, 1);
    }
}

}  // namespace

bool open_video(video& v) {
    if (v.window) return true;
    quiet_stderr quiet;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!user_chose_driver() && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int s = opening_scale();
    // Made for GL from the start when GL is there, so that SDL need not
    // replace the window when it makes a GL renderer.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    for (Uint32 gl : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
        v.window = SDL_CreateWindow("Marvolan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display::width * s,
                                    display::height * s, flags | gl);
        if (v.window) break;
    }
    if (v.window) v.renderer = make_renderer(v.window);
    if (v.renderer)
        v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, display::width,
                                      display::height);
    v.on_surface = v.window && !v.renderer && SDL_GetWindowSurface(v.window);
    if (!v.texture && !v.on_surface) {
        close_video(v);
        return false;
    }
    SDL_SetWindowMinimumSize(v.window, display::width, display::height);
    SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
    SDL_StartTextInput();
    update_refresh(v);
    v.stale = true;
    v.last_present_us = 0;
    v.presents = 0;
    return true;
}

void close_video(video& v) {
    if (v.texture) SDL_DestroyTexture(v.texture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) SDL_DestroyWindow(v.window);
    bool was_open = v.window != nullptr;
    v.texture = nullptr;
    v.renderer = nullptr;
    v.window = nullptr;
    v.on_surface = false;
    if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool frame_pending(const video& v) {
    return (v.texture || v.on_surface) && (v.stale || v.shown_generation != display::generation);
}

bool present_due(const video& v, std::int64_t now_us) {
    return frame_pending(v) && (v.presents == 0 || now_us - v.last_present_us >= v.frame_us);
}

bool output_size(const video& v, int& w, int& h) {
    if (v.renderer) return SDL_GetRendererOutputSize(v.renderer, &w, &h) == 0;
    if (v.on_surface)
        if (SDL_Surface* surf = SDL_GetWindowSurface(v.window)) {
            w = surf->w;
            h = surf->h;
            return true;
        }
    return false;
}

int frame_scale(const video& v) {
    int w = 0, h = 0;
    if (!output_size(v, w, h)) return 1;
    return std::max(1, std::min(w / display::width, h / display::height));
}

void present(video& v, std::int64_t now_us) {
    if (!v.texture && !v.on_surface) return;
    const std::int64_t start_us = stats_on() ? stats_now_us() : 0;
    if (v.on_surface) {
        std::int64_t drawn_us = start_us;
        present_on_surface(v, drawn_us);
        if (stats_on()) stats_present(start_us, drawn_us, stats_now_us());
        v.shown_generation = display::generation;
        v.stale = false;
        v.last_present_us = now_us;
        ++v.presents;
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(v.texture, nullptr, &pixels, &pitch) == 0) {
        display::to_xrgb(static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(v.texture);
    }
    const std::int64_t uploaded_us = stats_on() ? stats_now_us() : 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(v.renderer, &w, &h);
    int s = frame_scale(v);
    SDL_Rect dst{(w - display::width * s) / 2, (h - display::height * s) / 2, display::width * s,
                 display::height * s};
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
    SDL_RenderCopy(v.renderer, v.texture, nullptr, &dst);
    SDL_RenderPresent(v.renderer);
    if (stats_on()) stats_present(start_us, uploaded_us, stats_now_us());
    v.shown_generation = display::generation;
    v.stale = false;
    v.last_present_us = now_us;
    ++v.presents;
}

void toggle_fullscreen(video& v) {
    if (!v.window) return;
    bool full = SDL_GetWindowFlags(v.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(v.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    v.stale = true;
}

void update_refresh(video& v) {
    SDL_DisplayMode mode{};
    int index = v.window ? SDL_GetWindowDisplayIndex(v.window) : 0;
    int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                                  : 60;
    v.frame_us = (1000000 + hz - 1) / hz;
}

}  // namespace sdl
