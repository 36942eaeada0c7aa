// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The window: the 640 x 480 frame in the largest 4:3 area of the window
// (frame_fit.h), centred on black, presented at most once per display refresh.
#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/frame_fit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

struct video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the frame at its size in the window
    int texture_w = 0, texture_h = 0;
    // Without a renderer worth having (GL drawn by the CPU), the frame is scaled
    // straight into the window's surface, and only the rows that changed are sent.
    bool on_surface = false;
    // Maps in the new surface's pages while the game draws its first frame.
    std::thread mapping;
    std::int64_t frame_us = 16667;  // one display refresh
    std::int64_t last_present_us = 0;
    std::uint64_t shown_generation = 0;
    bool stale = true;  // the window needs drawing whatever the frame did
    int presents = 0;
    // The frame as the window opened. Until the game draws over it (and over
    // the cleared screen of the graphics start-up) nothing is presented, so the
    // first present is the game's first picture.
    std::uint64_t opened_generation = 0;
    // The frame's area in the window, and the filters that fill it.
    placement area;
    axis_filter cols, rows;
    std::uint32_t shown_colours[16] = {};  // 0xRRGGBB: a palette change redraws everything
    // The colour numbers last drawn into the window: of the rows that changed,
    // only the columns that differ from it are scaled and sent.
    std::vector<std::uint8_t> shown_frame;
    int x_fd = -1;  // the X server's connection, when the window is on X
    void* x_display = nullptr;  // Xlib's Display of it
    // Full screen made by hand where no window manager could be asked; the
    // window's place before it.
    bool bare_full = false;
    placement windowed;
    std::string failure;                   // why the window could not be opened, in SDL's words
    // The window's icon, square RGBA rows, given by the program; none when null.
    const std::uint8_t* icon_rgba = nullptr;
    int icon_size = 0;
};

// Events the X connection holds already read: true when it may (or is not X).
bool x_events_waiting(const video& v);

// Starts SDL's video and opens the window. False when no real display can be
// had: SDL fails, or it fell back to a display-less driver that the user did
// not ask for.
bool open_video(video& v);
// What the window needs only once it shows the first picture.
void finish_opening(video& v);
// Called when the connection to the display is gone for good; must not return.
// The window's resources are then abandoned, never freed through the display.
void on_display_lost(void (*handler)(const char* why));
void close_video(video& v);

// A frame differs from the one shown.
bool frame_pending(const video& v);
// A pending frame may be shown at `now_us`; when not yet, the refresh limit holds it.
bool present_due(const video& v, std::int64_t now_us);
void present(video& v, std::int64_t now_us);

// The window's real size in pixels.
bool output_size(const video& v, int& w, int& h);
// The frame's area in the window's real pixels, as it is now.
placement frame_area(const video& v);
void toggle_fullscreen(video& v);
bool full_screen(const video& v);
// The display's refresh rate changed, or the window moved to another display.
void update_refresh(video& v);

}  // namespace sdl
