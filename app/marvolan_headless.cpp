// marvolan-headless: the program on the headless back end, driven by a script.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "shell/entry.h"

namespace {

headless::backend* the_backend = nullptr;

void finish_at_exit() {
    if (the_backend) the_backend->finish(0);
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "marvolan-headless: %s\n"
                 "usage: marvolan-headless [--dir DIR] [--script FILE] [--shot-on-exit FILE]\n"
                 "         [--speaker-log FILE] [--time-of-day SECONDS] [--mouse] [--max-ticks N]\n"
                 "         [--fail driver|init|small|triplex] [-- PROGRAM-PARAMETERS...]\n",
                 why);
    std::exit(2);
}

long long number(const char* option, const char* text) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < 0) usage((std::string(option) + " needs a whole number").c_str());
    return v;
}

std::string own_directory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    headless::options o;
    o.dir = own_directory();
    std::vector<char*> program_args = {const_cast<char*>("marvolan")};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage((a + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--dir") {
            o.dir = value();
        } else if (a == "--script") {
            const char* path = value();
            std::ifstream in(path, std::ios::binary);
            if (!in) usage((std::string("cannot read ") + path).c_str());
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            if (!headless::parse_script(text.str(), o.script, error)) {
                std::fprintf(stderr, "marvolan-headless: %s: %s\n", path, error.c_str());
                return 2;
            }
        } else if (a == "--shot-on-exit") {
            o.shot_on_exit = value();
        } else if (a == "--speaker-log") {
            o.speaker_log = value();
        } else if (a == "--time-of-day") {
            o.time_of_day = number("--time-of-day", value());
        } else if (a == "--mouse") {
            o.mouse = true;
        } else if (a == "--max-ticks") {
            o.max_ticks = number("--max-ticks", value());
        } else if (a == "--fail") {
            std::string s = value();
            if (s == "driver") o.fail = platform::start_step::driver;
            else if (s == "init") o.fail = platform::start_step::init;
            else if (s == "small") o.fail = platform::start_step::small_font;
            else if (s == "triplex") o.fail = platform::start_step::triplex_font;
            else usage("--fail takes driver, init, small or triplex");
        } else if (a == "--") {
            for (++i; i < argc; ++i) program_args.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            usage(("unknown option " + a).c_str());
        } else {
            program_args.push_back(argv[i]);  // the program refuses these itself
        }
    }
    headless::backend b(std::move(o));
    the_backend = &b;
    platform::install(&b);
    std::atexit(finish_at_exit);
    program_args.push_back(nullptr);
    int code = marvolan_main(static_cast<int>(program_args.size()) - 1, program_args.data());
    b.finish(code);
    the_backend = nullptr;
    return code;
}
