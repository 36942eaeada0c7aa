// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Preloaded (LD_PRELOAD), makes every flush to disk take 100 ms, as on a USB
// stick or a home folder over the network.
#include <dlfcn.h>
#include <time.h>

namespace {

void slow() {
    timespec t{0, 100 * 1000 * 1000};
    while (nanosleep(&t, &t) != 0) {
    }
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    slow();
    static auto f = real<int (*)(int)>("fsync");
    return f(fd);
}

extern "C" int fdatasync(int fd) {
    slow();
    static auto f = real<int (*)(int)>("fdatasync");
    return f(fd);
}
