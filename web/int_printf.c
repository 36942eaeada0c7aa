// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The page's program formats no floating point (web/no_float_formats.py
// holds it to that), so vsnprintf, and snprintf through it, is the C
// library's integer-only one, without the floating-point printing it would
// otherwise carry. Linked with -Wl,--wrap=vsnprintf.
#include <stdarg.h>
#include <stddef.h>

int vsniprintf(char* s, size_t n, const char* format, va_list ap);

int __wrap_vsnprintf(char* s, size_t n, const char* format, va_list ap) { return vsniprintf(s, n, format, ap); }
