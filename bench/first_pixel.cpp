// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The first frame as the player sees it, from outside the program: starts
// PROGRAM, watches the X display for its window named NAME and, each time the
// server reports the window drawn (the Damage extension), reads its pixels
// until one is not black. Prints the milliseconds from the start to the
// report of that drawing, then ends the program. Nothing is polled, so the watching adds no
// work to the server the program is talking to.
//   marvolan-first-pixel NAME PROGRAM [ARG...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

int ignore_errors(Display*, XErrorEvent*) { return 0; }

bool named(Display* d, Window w, const char* name) {
    char* n = nullptr;
    if (!XFetchName(d, w, &n) || !n) return false;
    bool same = std::strcmp(n, name) == 0;
    XFree(n);
    return same;
}

bool shows_a_picture(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (!image) return false;
    bool seen = false;
    if (image->bits_per_pixel == 32) {
        // Straight through the rows: the time taken to look must not depend on where the picture is.
        for (int y = 0; y < image->height && !seen; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x) seen |= (row[x] & 0xffffff) != 0;
        }
    } else {
        for (int y = 0; y < image->height && !seen; ++y)
            for (int x = 0; x < image->width && !seen; ++x) seen = (XGetPixel(image, x, y) & 0xffffff) != 0;
    }
    XDestroyImage(image);
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: marvolan-first-pixel NAME PROGRAM [ARG...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    int damage_event = 0, damage_error = 0;
    if (!d || !XDamageQueryExtension(d, &damage_event, &damage_error)) {
        std::fprintf(stderr, "marvolan-first-pixel: no X display with the Damage extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    // Every window made on the root from now on is watched from its creation,
    // before the program can draw into it.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    auto elapsed_ms = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() /
               1000.0;
    };
    std::set<Window> not_it;
    double ms = -1;
    while (ms < 0 && elapsed_ms() < 20000) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return 1;
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 100);  // woken by the server; the timeout only looks after the child
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        // The picture counts from when the server said it was drawn, not from when it was read back.
        const double at = elapsed_ms();
        if (e.type == CreateNotify) {
            XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (e.type == damage_event + XDamageNotify) {
            auto& n = reinterpret_cast<XDamageNotifyEvent&>(e);
            XDamageSubtract(d, n.damage, None, None);
            if (not_it.count(n.drawable)) continue;
            if (!named(d, n.drawable, argv[1])) {
                // A window is named before it is shown; drawn without the name, it is another one.
                XWindowAttributes a{};
                if (XGetWindowAttributes(d, n.drawable, &a) && a.map_state == IsViewable) not_it.insert(n.drawable);
                continue;
            }
            if (shows_a_picture(d, n.drawable)) ms = at;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (ms < 0) return 1;
    std::printf("%.1f\n", ms);
    return 0;
}
