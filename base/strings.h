// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

extern const char* const copyright;
extern const char* const version;
extern const char* const program_name;
extern const char* const title;
// One line for --version and the manual pages.
extern const char* const licence;
