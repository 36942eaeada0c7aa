// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Packs saved as UTF-16 or UTF-32 with a byte-order mark, as some spreadsheets
// and Windows editors save them.
#pragma once
#include <string>

// Makes such bytes UTF-8, with UTF-8's own mark in place of theirs, so that
// they read as the same text saved as UTF-8 would. Other bytes stay as they
// are. False, with `error` naming the encoding and where it breaks, when the
// bytes do not follow the encoding their mark names.
bool decode_marked_unicode(std::string& bytes, std::string& error);
