// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The Windows side's own helpers, shared by its files: the system speaks
// UTF-16, the program UTF-8.
#pragma once
#include <string>

namespace os {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);
// errno's value for a Windows error code.
int errno_of(unsigned long windows_error);

}  // namespace os
