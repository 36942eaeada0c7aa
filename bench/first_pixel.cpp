// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The first frame as the player sees it, from outside the program: starts
// PROGRAM, watches the X display for its window named NAME and reads the
// window's pixels until one is not black. Prints the milliseconds from the
// start to that picture, then ends the program.
//   marvolan-first-pixel NAME PROGRAM [ARG...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

int ignore_errors(Display*, XErrorEvent*) { return 0; }

Window named(Display* d, Window w, const char* name) {
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        bool same = std::strcmp(n, name) == 0;
        XFree(n);
        if (same) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = named(d, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

bool shows_a_picture(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (!image) return false;
    bool seen = false;
    for (int y = 0; y < image->height && !seen; y += 2)
        for (int x = 0; x < image->width && !seen; x += 2) seen = (XGetPixel(image, x, y) & 0xffffff) != 0;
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
    if (!d) return 2;
    XSetErrorHandler(ignore_errors);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window w = 0;
    long ms = -1;
    for (int tries = 0; tries < 20000 && ms < 0; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return 1;
        if (!w) w = named(d, DefaultRootWindow(d), argv[1]);
        if (w && shows_a_picture(d, w))
            ms = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        else
            poll(nullptr, 0, 1);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (ms < 0) return 1;
    std::printf("%.1f\n", ms / 1000.0);
    return 0;
}
