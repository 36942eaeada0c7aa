// The window: the 640 x 480 frame scaled by a whole number with square
// pixels, centred on black, presented at most once per display refresh.
#pragma once
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

struct video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Without a renderer worth having (GL drawn by the CPU), the frame is scaled
    // straight into the window's surface, and only the rows that changed are sent.
    bool on_surface = false;
    std::int64_t frame_us = 16667;  // one display refresh
    std::int64_t last_present_us = 0;
    std::uint64_t shown_generation = 0;
    bool stale = true;  // the window needs drawing whatever the frame did
    int presents = 0;
};

// Starts SDL's video and opens the window. False when no real display can be
// had: SDL fails, or it fell back to a display-less driver that the user did
// not ask for.
bool open_video(video& v);
void close_video(video& v);

// A frame differs from the one shown.
bool frame_pending(const video& v);
// A pending frame may be shown at `now_us`; when not yet, the refresh limit holds it.
bool present_due(const video& v, std::int64_t now_us);
void present(video& v, std::int64_t now_us);

// The window's real size in pixels.
bool output_size(const video& v, int& w, int& h);
// The current whole-number scale, from the window's real pixel size.
int frame_scale(const video& v);
void toggle_fullscreen(video& v);
// The display's refresh rate changed, or the window moved to another display.
void update_refresh(video& v);

}  // namespace sdl
