#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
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

SDL_Renderer* make_renderer(SDL_Window* w) {
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    if (r && !(chosen && *chosen) && drawn_by_cpu(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    return r;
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
    if (!v.texture) {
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
    if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool frame_pending(const video& v) { return v.texture && (v.stale || v.shown_generation != display::generation); }

bool present_due(const video& v, std::int64_t now_us) {
    return frame_pending(v) && (v.presents == 0 || now_us - v.last_present_us >= v.frame_us);
}

int frame_scale(const video& v) {
    int w = 0, h = 0;
    if (!v.renderer || SDL_GetRendererOutputSize(v.renderer, &w, &h) != 0) return 1;
    return std::max(1, std::min(w / display::width, h / display::height));
}

void present(video& v, std::int64_t now_us) {
    if (!v.texture) return;
    const std::int64_t start_us = stats_on() ? stats_now_us() : 0;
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
