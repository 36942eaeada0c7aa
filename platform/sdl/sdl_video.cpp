// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/display.h"
#include "platform/os.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_stats.h"

namespace sdl {

namespace {

bool user_chose_driver() {
    const char* d = SDL_getenv("SDL_VIDEODRIVER");
    return d && *d;
}

void (*display_lost)(const char*) = nullptr;

// Xlib's own handler ends the program with exit(), whose clean-up then waits
// on the dead server for ever.
int on_x_io_error(struct _XDisplay*) {
    if (display_lost) display_lost("the connection to the X server was lost");
    std::_Exit(12);
}

void* xlib() {
    // SDL loaded Xlib already; the handle stays open as long as the program.
    static void* handle = os::open_library("libX11.so.6");
    return handle;
}

// The window's X display, where SDL was built with X.
struct _XDisplay* x_display(const SDL_SysWMinfo& info) {
#ifdef SDL_VIDEO_DRIVER_X11
    return info.info.x11.display;
#else
    (void)info;
    return nullptr;
#endif
}

bool on_x() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

void watch_x_connection() {
    if (!on_x() || !xlib()) return;
    using handler_t = int (*)(struct _XDisplay*);
    if (auto set = reinterpret_cast<handler_t (*)(handler_t)>(os::library_symbol(xlib(), "XSetIOErrorHandler"))) set(on_x_io_error);
}

// Whether a window manager that follows the freedesktop.org rules (the ones
// SDL's full screen asks through) looks after the window's screen. Off X, SDL
// knows its own way.
bool window_manager_running(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!on_x() || !xlib() || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    using display_t = struct _XDisplay;
    auto intern = reinterpret_cast<unsigned long (*)(display_t*, const char*, int)>(os::library_symbol(xlib(), "XInternAtom"));
    auto root_of = reinterpret_cast<unsigned long (*)(display_t*)>(os::library_symbol(xlib(), "XDefaultRootWindow"));
    auto get = reinterpret_cast<int (*)(display_t*, unsigned long, unsigned long, long, long, int, unsigned long,
                                        unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**)>(
        os::library_symbol(xlib(), "XGetWindowProperty"));
    auto release = reinterpret_cast<int (*)(void*)>(os::library_symbol(xlib(), "XFree"));
    if (!intern || !root_of || !get || !release) return true;
    display_t* d = x_display(info);
    if (!d) return true;
    unsigned long check = intern(d, "_NET_SUPPORTING_WM_CHECK", 1);
    if (!check) return false;
    unsigned long type = 0, n = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    constexpr unsigned long xa_window = 33;
    bool found = get(d, root_of(d), check, 0, 1, 0, xa_window, &type, &format, &n, &after, &data) == 0 && n == 1;
    if (data) release(data);
    return found;
}

// The file descriptor of the window's X connection, or -1.
int x_connection(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!on_x() || !xlib() || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    auto number = reinterpret_cast<int (*)(struct _XDisplay*)>(os::library_symbol(xlib(), "XConnectionNumber"));
    return number && x_display(info) ? number(x_display(info)) : -1;
}

void* x_display_of(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!on_x() || !xlib() || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return x_display(info);
}

// Why no real display could be had: what SDL's display drivers say, and the
// variable each of them goes by.
std::string no_display_reason() {
    std::string why;
    for (auto [name, variable] : {std::pair{"x11", "DISPLAY"}, std::pair{"wayland", "WAYLAND_DISPLAY"}}) {
        if (SDL_VideoInit(name) == 0) {
            SDL_VideoQuit();
            continue;
        }
        const char* value = std::getenv(variable);
        if (!why.empty()) why += "; ";
        why += SDL_GetError();
        why += value && *value ? std::string(" with ") + variable + "=" + value : std::string(", ") + variable + " is not set";
    }
    return why.empty() ? "only its offscreen driver works" : why;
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

// Whether a GL renderer could be drawn by a graphics card at all. Loading
// the GL driver only to find it drawn by the CPU costs tens of megabytes and
// a good part of start-up, so on X the machine and then the server are asked
// first: without a graphics device here, or without DRI (or NVIDIA's own GLX)
// on the server, GL is software, as under Xvfb or over ssh.
bool gl_may_be_hardware() {
    if (!on_x() || !xlib()) return true;
    std::error_code ignored;
    if (!std::filesystem::exists("/dev/dri", ignored) && !std::filesystem::exists("/dev/nvidiactl", ignored))
        return false;
    using display_t = struct _XDisplay;
    auto open = reinterpret_cast<display_t* (*)(const char*)>(os::library_symbol(xlib(), "XOpenDisplay"));
    auto query = reinterpret_cast<int (*)(display_t*, const char*, int*, int*, int*)>(os::library_symbol(xlib(), "XQueryExtension"));
    auto close = reinterpret_cast<int (*)(display_t*)>(os::library_symbol(xlib(), "XCloseDisplay"));
    bool hardware = true;
    if (open && query && close)
        if (display_t* d = open(nullptr)) {
            int op = 0, event = 0, error = 0;
            hardware = false;
            for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
                if (query(d, ext, &op, &event, &error)) hardware = true;
            close(d);
        }
    return hardware;
}

// The renderer the user named, or GL when a graphics card may draw it; null
// when the window's own surface serves better.
SDL_Renderer* make_renderer(SDL_Window* w, bool try_gl) {
    const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
    bool named = chosen && *chosen;
    SDL_Renderer* r = named || try_gl ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (r && !named && drawn_by_cpu(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return r;
}

// The frame's colours as pixels of `format`.
void colour_lut(const SDL_PixelFormat* format, std::uint32_t lut[16]) {
    std::uint32_t rgb[16];
    display::colours_rgb(rgb);
    for (int c = 0; c < 16; ++c)
        lut[c] = SDL_MapRGB(format, static_cast<Uint8>(rgb[c] >> 16), static_cast<Uint8>(rgb[c] >> 8),
                            static_cast<Uint8>(rgb[c]));
}

bool palette_changed(video& v) {
    std::uint32_t rgb[16];
    display::colours_rgb(rgb);
    if (std::memcmp(rgb, v.shown_colours, sizeof rgb) == 0) return false;
    std::memcpy(v.shown_colours, rgb, sizeof rgb);
    return true;
}

// Fits the frame to an output of w x h pixels, drawn at most max_w x max_h
// (0: no limit) and stretched by the renderer beyond; true when it must be
// drawn whole: its area, its drawn size or the palette changed.
bool fit(video& v, int w, int h, int max_w = 0, int max_h = 0) {
    bool colours = palette_changed(v);
    placement p = frame_placement(w, h);
    placement drawn = p;
    if ((max_w > 0 && p.w > max_w) || (max_h > 0 && p.h > max_h))
        drawn = frame_placement(max_w > 0 ? std::min(p.w, max_w) : p.w, max_h > 0 ? std::min(p.h, max_h) : p.h);
    const int cols_w = static_cast<int>(v.cols.first.size()) - 1, rows_h = static_cast<int>(v.rows.first.size()) - 1;
    bool same = p.w == v.area.w && p.h == v.area.h && p.x == v.area.x && p.y == v.area.y;
    if (same && drawn.w == cols_w && drawn.h == rows_h) return colours;
    if (drawn.w != cols_w) v.cols = make_filter(display::width, drawn.w);
    if (drawn.h != rows_h) v.rows = make_filter(display::height, drawn.h);
    v.area = p;
    return true;
}

// The part of the window to redraw, as output rows first..last and columns
// x0..x1: where the frame rows that changed differ from what the window shows
// (all of it when the window needs drawing whatever the frame did). The
// shown frame is brought up to date.
void area_to_draw(video& v, bool all, int top, int bottom, int& first, int& last, int& x0, int& x1) {
    constexpr std::size_t frame_size = static_cast<std::size_t>(display::width) * display::height;
    const std::uint8_t* frame = &display::memory[0][0];
    first = x0 = 0;
    last = x1 = -1;
    if (all || v.shown_frame.size() != frame_size) {
        v.shown_frame.assign(frame, frame + frame_size);
        last = static_cast<int>(v.rows.first.size()) - 2;
        x1 = static_cast<int>(v.cols.first.size()) - 2;
        return;
    }
    int left = display::width, right = -1, changed_top = display::height, changed_bottom = -1;
    for (int y = std::max(top, 0); y <= std::min(bottom, display::height - 1); ++y) {
        const std::uint8_t* now = frame + static_cast<std::ptrdiff_t>(y) * display::width;
        std::uint8_t* shown = &v.shown_frame[static_cast<std::size_t>(y) * display::width];
        int l = 0, r = display::width - 1;
        while (l <= r && now[l] == shown[l]) ++l;
        if (l > r) continue;
        while (now[r] == shown[r]) --r;
        std::memcpy(shown + l, now + l, static_cast<std::size_t>(r - l + 1));
        left = std::min(left, l);
        right = std::max(right, r);
        changed_top = std::min(changed_top, y);
        changed_bottom = y;
    }
    if (right < 0) return;
    rows_touched(v.rows, changed_top, changed_bottom, first, last);
    rows_touched(v.cols, left, right, x0, x1);
}

// Black around the frame's area: the frame itself covers the rest.
void fill_around(SDL_Surface* surf, const placement& a) {
    const Uint32 black = SDL_MapRGB(surf->format, 0, 0, 0);
    const SDL_Rect bands[] = {{0, 0, surf->w, a.y},
                              {0, a.y + a.h, surf->w, surf->h - a.y - a.h},
                              {0, a.y, a.x, a.h},
                              {a.x + a.w, a.y, surf->w - a.x - a.w, a.h}};
    for (const SDL_Rect& r : bands)
        if (r.w > 0 && r.h > 0) SDL_FillRect(surf, &r, black);
}

// `drawn_us` (for the stats) is when the rows are in the surface, before it is shown.
void present_on_surface(video& v, std::int64_t& drawn_us) {
    SDL_Surface* surf = SDL_GetWindowSurface(v.window);
    int top = 0, bottom = 0;
    display::take_dirty(top, bottom);
    if (!surf || surf->format->BytesPerPixel != 4) return;
    bool all = fit(v, surf->w, surf->h) || v.stale;
    if (v.area.w <= 0 || v.area.h <= 0) return;
    int first = 0, last = -1, x0 = 0, x1 = -1;
    area_to_draw(v, all, top, bottom, first, last, x0, x1);
    if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
    if (all) fill_around(surf, v.area);
    std::uint32_t lut[16];
    colour_lut(surf->format, lut);
    auto* origin = static_cast<Uint8*>(surf->pixels) + static_cast<std::ptrdiff_t>(v.area.y) * surf->pitch + v.area.x * 4;
    scale_rect(v.cols, v.rows, lut, &display::memory[0][0], display::width, origin, surf->pitch, first, last, x0, x1);
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    if (stats_on()) drawn_us = stats_now_us();
    if (all) {
        SDL_UpdateWindowSurface(v.window);
    } else if (first <= last && x0 <= x1) {
        SDL_Rect changed{v.area.x + x0, v.area.y + first, x1 - x0 + 1, last - first + 1};
        SDL_UpdateWindowSurfaceRects(v.window, &changed, 1);
    }
}

// The frame scaled into a texture of its size in the window, which the
// renderer then copies one to one.
void present_on_renderer(video& v, std::int64_t& uploaded_us) {
    int top = 0, bottom = 0;
    display::take_dirty(top, bottom);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(v.renderer, &w, &h) != 0) return;
    // A texture larger than the card takes is drawn at its largest and stretched.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(v.renderer, &info);
    bool all = fit(v, w, h, info.max_texture_width, info.max_texture_height) || v.stale;
    const int tw = static_cast<int>(v.cols.first.size()) - 1, th = static_cast<int>(v.rows.first.size()) - 1;
    if (v.area.w <= 0 || v.area.h <= 0 || tw <= 0 || th <= 0) return;
    if (!v.texture || v.texture_w != tw || v.texture_h != th) {
        if (v.texture) SDL_DestroyTexture(v.texture);
        v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, tw, th);
        if (v.texture) SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeLinear);  // used only when stretched
        v.texture_w = v.texture ? tw : 0;
        v.texture_h = v.texture ? th : 0;
        all = true;
        if (!v.texture) return;
    }
    int first = 0, last = -1, x0 = 0, x1 = -1;
    area_to_draw(v, all, top, bottom, first, last, x0, x1);
    if (first <= last && x0 <= x1) {
        SDL_Rect changed{x0, first, x1 - x0 + 1, last - first + 1};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(v.texture, &changed, &pixels, &pitch) == 0) {
            std::uint32_t lut[16];
            display::colours_rgb(lut);
            // The locked rectangle starts at its first row and column.
            auto* origin = static_cast<Uint8*>(pixels) - static_cast<std::ptrdiff_t>(first) * pitch -
                           static_cast<std::ptrdiff_t>(x0) * 4;
            scale_rect(v.cols, v.rows, lut, &display::memory[0][0], display::width, origin, pitch, first, last, x0,
                       x1);
            SDL_UnlockTexture(v.texture);
        }
    }
    if (stats_on()) uploaded_us = stats_now_us();
    SDL_Rect dst{v.area.x, v.area.y, v.area.w, v.area.h};
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
    SDL_RenderCopy(v.renderer, v.texture, nullptr, &dst);
    SDL_RenderPresent(v.renderer);
}

}  // namespace

// What the window's X connection read but nobody took yet (the event queue
// of Xlib and of XCB under it): showing a frame waits for the server's
// answer and may read events meanwhile, which a sleep on the connection
// would never see.
bool x_events_waiting(const video& v) {
    if (!v.x_display || !xlib()) return true;
    using queued_t = int (*)(struct _XDisplay*, int);
    static auto queued = reinterpret_cast<queued_t>(os::library_symbol(xlib(), "XEventsQueued"));
    const int queued_after_reading = 1;
    return !queued || queued(static_cast<struct _XDisplay*>(v.x_display), queued_after_reading) > 0;
}

bool open_video(video& v) {
    if (v.window) return true;
    quiet_stderr quiet;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // the texture is already at its size
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    v.failure.clear();
    // Without a session bus SDL would run dbus-launch, which may start one
    // that outlives the game.
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        v.failure = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!user_chose_driver() && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        v.failure = no_display_reason();
        return false;
    }
    watch_x_connection();
    int s = opening_scale();
    const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
    bool try_gl = chosen && *chosen ? std::strncmp(chosen, "opengl", 6) == 0 : gl_may_be_hardware();
    // Made for GL from the start when GL is wanted, so that SDL need not
    // replace the window when it makes a GL renderer.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    for (Uint32 gl : {try_gl ? Uint32{SDL_WINDOW_OPENGL} : Uint32{0}, Uint32{0}}) {
        v.window = SDL_CreateWindow("Marvolan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display::width * s,
                                    display::height * s, flags | gl);
        if (v.window) break;
    }
    if (v.window) v.renderer = make_renderer(v.window, try_gl);
    v.on_surface = v.window && !v.renderer && SDL_GetWindowSurface(v.window);
    if (v.on_surface) {
        // The first picture fills it whole: its pages in one go, beside the
        // drawing of that picture. Asking the system to map pages changes no
        // byte of them, nor anything if SDL has replaced the surface meanwhile.
        // The memory the first present takes is had first: growing the heap
        // waits for the mapping.
        v.shown_frame.reserve(static_cast<std::size_t>(display::width) * display::height);
        SDL_Surface* surf = SDL_GetWindowSurface(v.window);
        const std::size_t bytes = static_cast<std::size_t>(surf->pitch) * static_cast<std::size_t>(surf->h);
        if (v.mapping.joinable()) v.mapping.join();
        try {
            v.mapping = std::thread(os::populate, surf->pixels, bytes);
        } catch (const std::system_error&) {
            os::populate(surf->pixels, bytes);
        }
    }
    if (!v.renderer && !v.on_surface) {
        std::string why = SDL_GetError();
        close_video(v);
        v.failure = why.empty() ? "no window could be made" : why;
        return false;
    }
    if (v.icon_rgba && v.icon_size > 0) {
        // SDL copies the pixels: the surface only lends them.
        void* pixels = const_cast<std::uint8_t*>(v.icon_rgba);
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, v.icon_size, v.icon_size, 32,
                                                                   v.icon_size * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(v.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    v.x_fd = x_connection(v.window);
    v.x_display = x_display_of(v.window);
    SDL_StartTextInput();
    update_refresh(v);
    v.stale = true;
    v.last_present_us = 0;
    v.presents = 0;
    v.opened_generation = display::generation;
    return true;
}

void finish_opening(video& v) {
    if (v.window) SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
}

void on_display_lost(void (*handler)(const char*)) { display_lost = handler; }

void close_video(video& v) {
    if (v.mapping.joinable()) v.mapping.join();
    if (v.texture) SDL_DestroyTexture(v.texture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) SDL_DestroyWindow(v.window);
    bool was_open = v.window != nullptr;
    v.texture = nullptr;
    v.texture_w = v.texture_h = 0;
    v.x_fd = -1;
    v.x_display = nullptr;
    v.bare_full = false;
    v.area = placement{};
    v.cols = v.rows = axis_filter{};
    v.renderer = nullptr;
    v.window = nullptr;
    v.on_surface = false;
    if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// Colour 0 everywhere: the screen as the graphics start-up clears it.
bool cleared_screen() {
    const std::uint8_t* m = &display::memory[0][0];
    return std::all_of(m, m + display::width * display::height, [](std::uint8_t c) { return c == 0; });
}

}  // namespace

bool frame_pending(const video& v) {
    if (v.presents == 0 && (display::generation == v.opened_generation || cleared_screen())) return false;
    return (v.renderer || v.on_surface) && (v.stale || v.shown_generation != display::generation);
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

placement frame_area(const video& v) {
    int w = 0, h = 0;
    return output_size(v, w, h) ? frame_placement(w, h) : placement{};
}

void present(video& v, std::int64_t now_us) {
    if (!v.renderer && !v.on_surface) return;
    const std::int64_t start_us = stats_on() ? stats_now_us() : 0;
    std::int64_t drawn_us = start_us;
    if (v.on_surface) present_on_surface(v, drawn_us);
    else present_on_renderer(v, drawn_us);
    if (stats_on()) stats_present(start_us, drawn_us, stats_now_us());
    v.shown_generation = display::generation;
    v.stale = false;
    v.last_present_us = now_us;
    ++v.presents;
}

bool full_screen(const video& v) {
    return v.window && ((SDL_GetWindowFlags(v.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) || v.bare_full);
}

void toggle_fullscreen(video& v) {
    if (!v.window) return;
    v.stale = true;
    if (v.bare_full) {
        SDL_SetWindowBordered(v.window, SDL_TRUE);
        SDL_SetWindowSize(v.window, v.windowed.w, v.windowed.h);
        SDL_SetWindowPosition(v.window, v.windowed.x, v.windowed.y);
        v.bare_full = false;
        return;
    }
    bool full = SDL_GetWindowFlags(v.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect bounds{};
    if (!full && !window_manager_running(v.window) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(v.window)), &bounds) == 0) {
        // Nobody to honour a full-screen request: the window covers the
        // display itself, which the X server allows any window to do.
        SDL_GetWindowPosition(v.window, &v.windowed.x, &v.windowed.y);
        SDL_GetWindowSize(v.window, &v.windowed.w, &v.windowed.h);
        SDL_SetWindowBordered(v.window, SDL_FALSE);
        SDL_SetWindowPosition(v.window, bounds.x, bounds.y);
        SDL_SetWindowSize(v.window, bounds.w, bounds.h);
        v.bare_full = true;
        return;
    }
    SDL_SetWindowFullscreen(v.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void update_refresh(video& v) {
    SDL_DisplayMode mode{};
    int index = v.window ? SDL_GetWindowDisplayIndex(v.window) : 0;
    int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                                  : 60;
    v.frame_us = (1000000 + hz - 1) / hz;
}

}  // namespace sdl
