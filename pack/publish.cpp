// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/publish.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "pack/output.h"
#include "pack/paths.h"
#include "pack/readers/formats.h"

namespace fs = std::filesystem;

namespace {

// Builds a folder of static files from a browser build and one pack. publish first checks the
// server address and the build, reads the pack, page and manifest into memory and edits the last
// two there, so bad input is refused before anything is written. It then copies the build's
// regular files and writes the pack, the page and the manifest through write_whole. The page
// learns the pack's name, and the server if one is given, from meta elements whose values pass
// through attribute.
std::string attribute(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

bool read_text(const std::string& path, std::string& out, std::string& error) {
    if (read_bytes(path, out) == read_result::read) return true;
    error = "cannot read " + path;
    return false;
}

}  // namespace

bool publish(const std::string& file, const std::string& page, const std::string& out, std::string& error,
             const std::string& server) {
    // An empty address means no server. Otherwise it needs one of the two schemes and may hold no
    // blank, quote or angle bracket.
    if (!server.empty() && ((server.rfind("http://", 0) != 0 && server.rfind("https://", 0) != 0) ||
                            server.find_first_of(" \"'<>") != std::string::npos)) {
        error = "--server takes the class server's address, http://HOST:PORT or https://HOST";
        return false;
    }
    std::error_code ec;
    for (const char* needed : {"index.html", "index.js", "pack.js", "packs.js", "manifest.webmanifest"})
        if (!fs::is_regular_file(utf8_path(page) / needed, ec)) {
            error = "no browser build in " + page + ": " + needed + " is missing (--page names its folder)";
            return false;
        }
    // The folder part is dropped, because the pack is written directly into `out` and the page
    // refers to it by this name.
    std::string name = utf8_string(utf8_path(file).filename());
    std::string bytes, html, manifest_text;
    if (!read_text(file, bytes, error) || !read_text(page + "/index.html", html, error) ||
        !read_text(page + "/manifest.webmanifest", manifest_text, error))
        return false;
    // The page's own pack, the one it opens when no other is asked for.
    std::string charset = "<meta charset=\"utf-8\">";
    // The charset element doubles as the mark of the expected page and as the place after which
    // the new elements go.
    std::size_t at = html.find(charset);
    if (at == std::string::npos) {
        error = page + "/index.html is not the game's page";
        return false;
    }
    std::string metas = "\n<meta name=\"marvolan-pack\" content=\"" + attribute(name) + "\">";
    if (!server.empty()) {
        std::string base = server;
        while (!base.empty() && base.back() == '/') base.pop_back();
        metas += "\n<meta name=\"marvolan-server\" content=\"" + attribute(base) + "\">";
    }
    html.insert(at + charset.size(), metas);
    // With these arguments a syntax error gives a discarded value instead of an exception, which
    // the next test catches.
    nlohmann::json manifest = nlohmann::json::parse(manifest_text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        error = page + "/manifest.webmanifest is not JSON";
        return false;
    }
    std::string title = "Marvolan: " + utf8_string(utf8_path(file).stem());
    manifest["name"] = title;
    manifest["short_name"] = title;

    fs::create_directories(utf8_path(out), ec);
    // Tested by the result, so a directory that was already there is as good as a new one.
    if (!fs::is_directory(utf8_path(out), ec)) {
        error = "cannot make the directory " + out;
        return false;
    }
    for (const auto& entry : fs::directory_iterator(utf8_path(page), ec)) {
        // Compared by prefix, so "index.html.gz" is left out as well, while "index.js" is copied.
        std::string base = utf8_string(entry.path().filename());
        // Not the two files written below, nor their compressed copies, which would be the page's own.
        if (!entry.is_regular_file() || base.starts_with("index.html") || base.starts_with("manifest.webmanifest"))
            continue;
        fs::copy_file(entry.path(), utf8_path(out) / utf8_path(base), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + utf8_string(entry.path()) + " to " + out + ": " + ec.message();
            return false;
        }
    }
    // Written after the copies, so the pack wins over a file of the same name in the build. The
    // pack comes before the page that names it, and the first failure stops the rest.
    return write_whole(out + "/" + name, bytes, error) && write_whole(out + "/index.html", html, error) &&
           write_whole(out + "/manifest.webmanifest", manifest.dump(2) + "\n", error);
}
