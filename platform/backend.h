// The one seam between the program and the machine it runs on. The game never
// sees a back end: it calls the services in this folder, and they call this.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The steps of graphics start-up that a back end may refuse.
enum class start_step { driver, init, small_font, triplex_font };

struct backend {
    virtual ~backend() = default;

    // Graphics mode. open_window() gives false when no display can be had.
    virtual bool step_fails(start_step) { return false; }
    virtual bool open_window() = 0;
    virtual void close_window() = 0;

    // Clock ticks since program start, 18.2065 a second.
    virtual std::int64_t ticks() = 0;
    // Returns at the first moment the tick count reaches `tick`; the back end
    // keeps its window and input alive meanwhile, and never spins.
    virtual void wait_until(std::int64_t tick) = 0;
    // Lets input that has arrived reach the keyboard buffer and mouse counters.
    virtual void pump() = 0;
    // The game polled twice in one tick and found nothing: sleep until the next
    // tick boundary or the next input event, whichever is first.
    virtual void idle() = 0;

    virtual void speaker(int hz) = 0;  // 0 is silence
    virtual std::int64_t time_of_day() = 0;  // seconds
    virtual bool mouse_attached() = 0;
    // Full path of the program, from which its directory is taken.
    virtual std::string program_path(const char* argv0) = 0;
    // Last words before the process ends with `code` (logs, final screenshot).
    virtual void finish(int /*code*/) {}
};

backend& current();
void install(backend* b);

}  // namespace platform
