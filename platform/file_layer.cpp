// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What both sides of the file layer share: the words for its errors.
#include "platform/file_layer.h"

#include <cerrno>
#include <cstring>

namespace file_layer {

const char* reason(int error) {
    switch (error) {
    case not_regular:
    case EINVAL:
        return "not a regular file";
    case lock_held:
        return "locked by another process";
    case not_own_folder:
        return "not a folder of the player's own";
    default:
        return std::strerror(error);
    }
}

}  // namespace file_layer
