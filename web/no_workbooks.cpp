// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The pack module has no unzip library yet: a workbook is told apart, and
// the author told what to do instead.
#include "tools/pack/formats.h"

extern const format_info xlsx_format{"xlsx", "Excel workbook", {".xlsx", ".xlsm"}, nullptr, nullptr, nullptr,
                                     "save the sheet as CSV to open it here (marvolan-pack reads workbooks)"};
