// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// How large what the readers take may be, and may grow, in one place: a file
// the tool accepts is read in memory of a few times its size, whatever it
// holds. A refusal names its limit and how large the file would have become.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Files larger than this are refused rather than read; so are the parts of
// an archive together, unpacked.
constexpr std::size_t largest_file = 64u << 20;

// What entities, shared strings repeated or cells filled out may add to a
// file: as much again as the file holds, and this besides.
constexpr std::size_t unfolding_allowance = 1u << 20;
constexpr std::size_t largest_unfolding(std::size_t size) { return 2 * size + unfolding_allowance; }

// The cells a sheet may hold once its rows are filled out to its header: one
// for every 4 bytes of the sheet's XML, and this besides.
constexpr std::size_t cell_allowance = 65536;
constexpr std::size_t largest_sheet(std::size_t sheet_bytes) { return sheet_bytes / 4 + cell_allowance; }

// A spreadsheet's extent, as Excel has it.
constexpr std::uint32_t most_sheet_rows = 1u << 20;
constexpr std::uint32_t most_sheet_columns = 1u << 14;

// "1.5 MB", "640 KB", "12 bytes".
std::string size_text(std::size_t bytes);

// "too large: WHAT would come to 1.9 GB, more than the 1.2 MB LIMIT"; "to
// more than" when `would` is 0 (not known).
std::string too_large(std::string_view what, std::size_t would, std::size_t limit, std::string_view limit_name);

// A whole number of decimal digits alone, at most `most`; nothing for
// another text or a larger number.
std::optional<std::uint64_t> bounded_number(std::string_view text, std::uint64_t most);
