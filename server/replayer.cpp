// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "server/replayer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <future>
#include <sstream>

namespace server {

// Lives on the stack of the caller, which blocks on the future in frame() or replay(); the queue
// holds only a pointer. A worker must not touch it once the promise is set.
struct replayer::job {
    std::string text, game_dir;
    // Negative asks for a verdict, zero or more for the frame at that tick.
    std::int64_t until = -1;
    std::promise<verdict> done;
};

replayer::replayer(std::string r, std::string w, int workers, replay_limits l)
    : runner(std::move(r)), work_dir(std::move(w)), limits(l) {
    std::filesystem::create_directories(work_dir);
    // Started in the body, when all members, `stopping` among them, are initialised.
    for (int i = 0; i < workers; ++i) threads.emplace_back([this] { work(); });
}

// Workers leave only when the queue is empty, so jobs already queued are still run and their
// callers answered; the joins wait for that.
replayer::~replayer() {
    {
        std::lock_guard<std::mutex> g(lock);
        // Set under the lock, or a worker that has just tested the condition could go to sleep
        // after the notification and never wake.
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

// Counts queued jobs only, not those a worker has taken.
std::size_t replayer::waiting() {
    std::lock_guard<std::mutex> g(lock);
    return queue.size();
}

std::string replayer::frame(const std::string& text, const std::string& game_dir, std::int64_t tick) {
    // A negative tick becomes 0, since a negative `until` would turn the job into a verdict.
    job j{text, game_dir, tick < 0 ? 0 : tick, {}};
    std::future<verdict> f = j.done.get_future();
    {
        std::lock_guard<std::mutex> g(lock);
        queue.push_back(&j);
    }
    wake.notify_one();
    return f.get().frame_png;
}

verdict replayer::replay(const std::string& text, const std::string& game_dir) {
    job j{text, game_dir, -1, {}};
    std::future<verdict> f = j.done.get_future();
    {
        std::lock_guard<std::mutex> g(lock);
        queue.push_back(&j);
    }
    wake.notify_one();
    return f.get();
}

void replayer::work() {
    // Shared by all replayers in the process, so that no two workers get the same slot and with it
    // the same file names in run().
    static std::atomic<int> slots{0};
    int slot = slots++;
    for (;;) {
        job* j = nullptr;
        {
            std::unique_lock<std::mutex> g(lock);
            wake.wait(g, [this] { return stopping || !queue.empty(); });
            // Past the wait, an empty queue can only mean stopping.
            if (queue.empty()) return;
            j = queue.front();
            queue.pop_front();
        }
        // Run without the lock, so that other workers can take jobs meanwhile.
        j->done.set_value(run(j->text, j->game_dir, slot, j->until));
    }
}

// Takes out the verdict line and wraps the rest in a minimal recording, so that the one parser
// serves both. False if that does not parse or no verdict was given.
bool read_outcome(const std::string& text, recording::outcome& o, std::string& verdict_line) {
    // The outcome is a recording's tail: read it as one.
    std::string as_recording = "marvolan-recording 1\npack none\ntable none\n1 x\n";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("verdict ", 0) == 0) verdict_line = line.substr(8);
        else as_recording += line + "\n";
    }
    as_recording += "end\n";
    recording::tape t;
    std::string error;
    if (!recording::parse(as_recording, t, error)) return false;
    o = t.claim;
    return !verdict_line.empty();
}

namespace {

// A child's end, waited for with its pidfd so that nothing spins; killed at the deadline.
int wait_child(pid_t pid, int seconds, bool& timed_out, rusage& usage) {
    timed_out = false;
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        // A pidfd turns readable when its process ends, so 0 means that the time ran out.
        if (poll(&p, 1, seconds * 1000) == 0) {
            timed_out = true;
            kill(pid, SIGKILL);
        }
        close(fd);
    }
    int status = 0;
    // Needed after a kill too: it reaps the child and fills in its usage. A signal may interrupt
    // it, hence the loop.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

verdict replayer::run(const std::string& text, const std::string& game_dir, int slot, std::int64_t until) {
    verdict v;
    std::string base = work_dir + "/replay-" + std::to_string(::getpid()) + "-" + std::to_string(slot);
    std::string rec = base + ".rec", out = base + ".out", png = base + ".png";
    // The slot's names are used again for each job; a file left from an earlier one could pass for
    // this runner's result.
    std::remove(out.c_str());
    std::remove(png.c_str());
    {
        std::FILE* f = std::fopen(rec.c_str(), "wb");
        bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // Buffered data may fail to reach the disk only at the close, so its result counts as
        // well.
        if (f) ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            v.reason = "the server cannot write the recording to replay it";
            return v;
        }
    }
    // The argument strings are built before fork(), because allocating in the child could hang on
    // a lock that another thread held.
    std::string ticks = std::to_string(limits.max_ticks);
    // With 20 seconds allowed, SIGXCPU comes at 20 and SIGKILL at 21 for a runner that survives
    // the first.
    rlimit cpu{static_cast<rlim_t>(limits.cpu_seconds), static_cast<rlim_t>(limits.cpu_seconds + 1)};
    std::string until_text = std::to_string(until);
    const char* judge[] = {runner.c_str(), "--dir", game_dir.c_str(), "--replay", rec.c_str(), "--outcome",
                           out.c_str(), "--max-ticks", ticks.c_str(), nullptr};
    // A frame to watch: the replay stopped at its tick, its frame kept.
    const char* watch[] = {runner.c_str(), "--dir", game_dir.c_str(), "--replay", rec.c_str(), "--replay-until",
                           until_text.c_str(), "--shot-on-exit", png.c_str(), "--max-ticks", ticks.c_str(), nullptr};
    const char* const* argv = until >= 0 ? watch : judge;
    pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe after fork() in a process with threads.
        setrlimit(RLIMIT_CPU, &cpu);
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer's shadow takes terabytes of address space.
        rlimit memory{static_cast<rlim_t>(1) << 30, static_cast<rlim_t>(1) << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(argv[0], const_cast<char* const*>(argv));
        // _exit() skips the exit handlers and stdio buffers copied from the server.
        _exit(127);
    }
    if (pid < 0) {
        v.reason = "the server cannot start a replay";
        return v;
    }
    bool timed_out = false;
    rusage usage{};
    int status = wait_child(pid, limits.wall_seconds, timed_out, usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    v.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::string outcome_text;
    recording::read_file(out, outcome_text, 1u << 20);
    std::remove(rec.c_str());
    std::remove(out.c_str());
    // A runner ended by a signal gets -1, which matches none of the exit codes tested below.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (until >= 0) {
        if (!timed_out && code == 0) recording::read_file(png, v.frame_png, 4u << 20);
        std::remove(png.c_str());
        return v;
    }
    // SIGXCPU comes from the soft CPU limit, SIGKILL from the hard one or from wait_child().
    if (timed_out || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        v.reason = "the replay takes longer than the server allows";
        return v;
    }
    if (code == 124) {
        v.reason = "the replay runs past the server's limit of " + ticks + " ticks";
        return v;
    }
    std::string verdict_line;
    if (!read_outcome(outcome_text, v.outcome, verdict_line)) {
        v.reason = code == 2 ? "the recording cannot be read" : "the replay ended without an outcome";
        return v;
    }
    if (verdict_line == "same") {
        v.same = true;
        return v;
    }
    // Both prefixes are nine characters long, so "differs: score" leaves "score" for the message.
    // Any other verdict is passed on as it stands.
    v.reason = verdict_line.rfind("differs: ", 0) == 0 ? "the replay does not end as recorded: " + verdict_line.substr(9)
               : verdict_line.rfind("refused: ", 0) == 0 ? "the recording cannot be played: " + verdict_line.substr(9)
                                                         : verdict_line;
    return v;
}

}  // namespace server
