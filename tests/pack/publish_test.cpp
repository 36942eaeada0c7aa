// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack publish: a folder of the page and the pack, or nothing and a reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "pack/pack_tool.h"

namespace fs = std::filesystem;

namespace {

// Runs the publish command through the shell on a small page folder and reads back the folder it
// writes. One test follows a good pack into the copied page, the HTML and the manifest. The other
// expects a refusal, with a reason on the error stream and no output folder. Both start from this
// one valid question, whose first answer is the correct one.
const std::string quiz = "# Rivers\n\nWhich river flows through Vienna?\nthe Danube\nthe Rhine\nthe Elbe\nthe Oder\n";

}  // namespace

TEST(publish, writes_the_page_with_the_pack_as_its_own_and_its_name_in_the_manifest) {
    std::string dir = temp("site");
    std::string page = temp("page");
    fs::create_directories(page);
    // The stream is a temporary, closed at the end of its statement, so the bytes are on disk
    // before the tool runs.
    auto put = [&](const std::string& f, const std::string& bytes) { std::ofstream(page + "/" + f) << bytes; };
    put("index.html", "<!doctype html>\n<head>\n<meta charset=\"utf-8\">\n<title>Marvolan</title>\n");
    put("manifest.webmanifest", "{\"name\": \"Marvolan\", \"short_name\": \"Marvolan\", \"start_url\": \"./\"}\n");
    for (const char* f : {"index.js", "pack.js", "packs.js", "pack.wasm"}) put(f, "//");
    // The build's compressed copies of the two files publish changes would serve the page without the pack.
    for (const char* f : {"index.html.gz", "index.html.br", "manifest.webmanifest.gz", "pack.js.gz"}) put(f, "old");
    // A name that HTML would take for markup.
    std::string pack = temp("a&b\"<x>.txt");
    std::ofstream(pack) << quiz;
    // The single quotes keep the shell from acting on the &, the double quote, < and > in the
    // pack's name.
    run_result r = run("'" + tool() + "' publish '" + pack + "' '" + dir + "' --page '" + page + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string name = fs::path(pack).filename().string();
    EXPECT_EQ(slurp(dir + "/" + name), quiz);
    EXPECT_EQ(slurp(dir + "/pack.js"), "//");
    // publish leaves pack.js as it was, so its compressed copy may stay beside it.
    EXPECT_EQ(slurp(dir + "/pack.js.gz"), "old");
    for (const char* f : {"index.html.gz", "index.html.br", "manifest.webmanifest.gz"})
        EXPECT_FALSE(fs::exists(dir + "/" + f)) << f;
    std::string html = slurp(dir + "/index.html");
    std::string escaped = name;
    // The & must go first: after the others, &quot; would become &amp;quot;. Each search resumes
    // behind the replacement, or the & of &amp; would be found again without end.
    for (auto [from, to] : {std::pair<std::string, std::string>{"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"}})
        for (std::size_t at = escaped.find(from); at != std::string::npos; at = escaped.find(from, at + to.size()))
            escaped.replace(at, from.size(), to);
    EXPECT_NE(html.find("<meta name=\"marvolan-pack\" content=\"" + escaped + "\">"), std::string::npos) << html;
    std::string manifest = slurp(dir + "/manifest.webmanifest");
    std::string title = "Marvolan: " + fs::path(pack).stem().string();
    // replace throws if there is no quote to find, so the pack's name must keep its one.
    title.replace(title.find('"'), 1, "\\\"");  // as JSON writes it
    EXPECT_NE(manifest.find("\"name\": \"" + title + "\""), std::string::npos) << manifest;
}

TEST(publish, refuses_without_a_page_or_with_errors_in_the_pack_and_writes_nothing) {
    std::string pack = written("quiz.txt", quiz);
    std::string empty = temp("empty");
    fs::create_directories(empty);
    run_result no_page = run("'" + tool() + "' publish '" + pack + "' '" + temp("site1") + "' --page '" + empty + "'");
    EXPECT_EQ(no_page.code, 2);
    EXPECT_NE(no_page.err.find("index.html is missing (--page names its folder)"), std::string::npos) << no_page.err;
    EXPECT_FALSE(fs::exists(temp("site1")));
    std::string broken = written("broken.txt", "# Rivers\n\nWhich river?\nthe Danube\n");
    // The page folder is empty here as well, yet the code is 1 and not 2: errors in the pack are
    // told ahead of a missing page.
    run_result errors = run("'" + tool() + "' publish '" + broken + "' '" + temp("site2") + "' --page '" + empty + "'");
    EXPECT_EQ(errors.code, 1);
    EXPECT_NE(errors.err.find("nothing written"), std::string::npos) << errors.err;
    EXPECT_FALSE(fs::exists(temp("site2")));
}
