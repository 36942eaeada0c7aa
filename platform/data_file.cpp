// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/data_file.h"

#include "platform/os.h"

namespace dos {

std::FILE* open_data_file(const char* name) { return os::open_regular_file(name); }

}  // namespace dos
