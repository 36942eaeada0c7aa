// marvolan in the browser: the program on the web back end. The page has
// already unpacked the data files into the program's directory.
#include <cstdlib>

#include "platform/backend.h"
#include "platform/web/web_backend.h"
#include "shell/entry.h"

namespace {

web::backend* the_backend = nullptr;

// Fatal errors leave through exit(): the score file and the last frame still count.
void finish_at_exit() {
    if (the_backend) the_backend->finish(0);
}

}  // namespace

int main() {
    static web::backend b;
    the_backend = &b;
    platform::install(&b);
    std::atexit(finish_at_exit);
    char name[] = "marvolan";
    char* args[] = {name, nullptr};
    int code = marvolan_main(1, args);
    b.finish(code);
    // After the first sleep main has long returned to the browser: only exit() ends the program.
    std::exit(code);
}
