// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// An X server of a test's own (Xvfb on a display number it picks itself),
// window lookup, screenshots and a polite close request.
#pragma once
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/run.h"

inline bool on_path(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool have_x_tools() { return on_path("Xvfb") && on_path("xdotool") && on_path("import"); }

struct x_server {
    pid_t pid = -1;
    std::string display;  // ":N"

    // Starts Xvfb; it reports the free display it took once it accepts clients.
    bool start(const char* geometry = "1600x1200x24") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        return true;
    }

    ~x_server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    // A shell command with this display.
    std::string with(const std::string& command) const { return "DISPLAY=" + display + " " + command; }

    // The id of the window named exactly `name`, or "" when there is none.
    std::string window(const char* name = "Marvolan") const {
        run_result r = run(with(std::string("timeout 20 xdotool search --name '^") + name + "$'"));
        std::string id = r.out.substr(0, r.out.find('\n'));
        return r.code == 0 ? id : "";
    }
};

struct rgb_image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    unsigned colour(int x, int y) const {
        const unsigned char* p = at(x, y);
        return unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2];
    }
};

// A screenshot of window `id` through ImageMagick, read as binary PPM.
inline bool screenshot(const x_server& x, const std::string& id, rgb_image& out) {
    std::string path = ::testing::TempDir() + "sdl_shot_" + std::to_string(getpid()) + ".ppm";
    // import holds the server while it reads; never let it hang the test.
    if (run(x.with("timeout 20 import -window " + id + " -depth 8 ppm:" + path)).code != 0) return false;
    std::string s = slurp(path);
    int w = 0, h = 0, max = 0, used = 0;
    if (std::sscanf(s.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255 || w <= 0 || h <= 0)
        return false;
    std::size_t start = static_cast<std::size_t>(used) + 1, size = static_cast<std::size_t>(w) * h * 3;
    if (s.size() < start + size) return false;
    out.width = w;
    out.height = h;
    out.rgb.assign(s.begin() + static_cast<std::ptrdiff_t>(start),
                   s.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}

// What a window manager sends when the player closes the window:
// WM_PROTOCOLS / WM_DELETE_WINDOW. Xlib is loaded at run time, so the tests
// need only its header.
inline bool ask_to_close(const x_server& x, const std::string& id) {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) return false;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
    auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(xlib, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(xlib, "XSync"));
    auto close_display = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XCloseDisplay"));
    using handler_t = int (*)(Display*, XErrorEvent*);
    auto set_handler = reinterpret_cast<handler_t (*)(handler_t)>(dlsym(xlib, "XSetErrorHandler"));
    bool sent = false;
    if (open && atom && send && sync && close_display && set_handler) {
        // A window already gone is an error the test reports, not a reason for Xlib to end it.
        static bool failed;
        failed = false;
        handler_t old = set_handler([](Display*, XErrorEvent*) {
            failed = true;
            return 0;
        });
        if (Display* d = open(x.display.c_str())) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = std::strtoul(id.c_str(), nullptr, 10);
            e.xclient.message_type = atom(d, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            sent = send(d, e.xclient.window, False, NoEventMask, &e) != 0;
            sync(d, False);
            close_display(d);
        }
        set_handler(old);
        sent = sent && !failed;
    }
    dlclose(xlib);
    return sent;
}

// Xlib's short macro names would clash with ordinary code after this header.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always
#undef Above
#undef Below
