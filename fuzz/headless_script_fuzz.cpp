// The headless runner's script reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<headless::event> events;
    std::string error;
    headless::parse_script(std::string(reinterpret_cast<const char*>(data), size), events, error);
    return 0;
}
