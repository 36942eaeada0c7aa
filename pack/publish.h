// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// `marvolan-pack publish`: a folder of static files that plays one pack.
#pragma once
#include <string>

// Writes to `out` the browser build of `page` (its folder: index.html,
// pack.js ...) with the pack file `file` beside it as the page's own pack,
// and its manifest named for the pack. False, with `error`, when it cannot.
// With `server` (a class server's http:// or https:// address) the page
// posts each finished game of a class's link there.
bool publish(const std::string& file, const std::string& page, const std::string& out, std::string& error,
             const std::string& server = "");
