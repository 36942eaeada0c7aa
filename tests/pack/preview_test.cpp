// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack preview: a picture of every question as its turn shows it,
// and the contact sheet of them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/palette_table.h"
#include "pack/pack_tool.h"
#include "platform/png.h"

namespace fs = std::filesystem;

namespace {

struct picture_file {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    bool read(const std::string& path) { return png::read_rgb(path, rgb, w, h) && w == 640 && h == 480; }
    std::uint32_t at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
        return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
    bool same(const picture_file& o, int left, int top, int o_top, int width, int height) const {
        for (int y = 0; y < height; ++y)
            for (int x = left; x < left + width; ++x)
                if (at(x, top + y) != o.at(x, o_top + y)) return false;
        return true;
    }
};

std::uint32_t colour(int n) {
    auto e = [](int c) { return static_cast<std::uint32_t>((c * 255 + 31) / 63); };
    return e(program_palette[n][0]) << 16 | e(program_palette[n][1]) << 8 | e(program_palette[n][2]);
}

int count(const picture_file& p, std::uint32_t c, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += p.at(x, y) == c;
    return n;
}

std::string quiz_fixture(const std::string& name) {
    return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/quiz/" + name;
}

}  // namespace

TEST(preview, is_what_the_game_shows_once_the_answers_are_written) {
    // A game of one question: the turn asks it, its answers in random order.
    const std::string source =
        "# One\n\nWhich of these answers is the shortest one?\nShort\nLonger one\nLonger still, two\n"
        "The longest of the four answers\n";
    fs::path dir = temp("game");
    fs::remove_all(dir);
    fs::copy(game_dir(), dir, fs::copy_options::recursive);
    std::string file = written("one.txt", source);
    ASSERT_EQ(run(tool() + " build " + file + " -o " + (dir / "qse").string()).code, 0);
    // The menu's hand starts on "Start"; the answers are all written long before tick 600.
    std::string script = written("script",
                                 "300 key Return\n400 key Return\n600 shot turn.png\n610 key Escape\n"
                                 "700 key Escape\n800 key Escape\n900 key Escape\n1000 close\n");
    run_result g =
        run("cd " + dir.string() + " && " + headless_runner() + " --dir . --max-ticks 3000 --script " + script);
    ASSERT_EQ(g.code, 0) << g.err;
    picture_file game, shown;
    ASSERT_TRUE(game.read((dir / "turn.png").string()));

    fs::path out = temp("preview");
    run_result r = run(tool() + " preview " + file + " --out " + out.string());
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_TRUE(shown.read((out / "q001.png").string()));
    EXPECT_FALSE(fs::exists(out / "q002.png"));

    // The stage screen and the question window, pixel for pixel: all but the
    // time bar, the hand on the first answer, a pass button and the answers.
    auto outside = [](int x, int y) {
        bool bar = x <= 20 && y >= 180 && y <= 410;
        bool hand = x >= 585 && y >= 195 && y < 245;
        bool pass = x >= 560 && y >= 420;
        bool answers = x >= 40 && x <= 510 && y >= 180 && y <= 410;
        return !bar && !hand && !pass && !answers;
    };
    int differ = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (outside(x, y) && game.at(x, y) != shown.at(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_GT(count(shown, colour(15), 0, 70, 610, 170), 100) << "the question is written";

    // The same four answer windows, in another order.
    std::vector<bool> matched(4, false);
    for (int i = 0; i < 4; ++i) {
        bool found = false;
        for (int j = 0; j < 4 && !found; ++j)
            if (!matched[j] && game.same(shown, 40, 180 + 60 * i, 180 + 60 * j, 471, 51)) found = matched[j] = true;
        EXPECT_TRUE(found) << "game window " << i;
    }
    // In the preview they come in source order, the correct answer first: here the shortest first.
    int ink[4];
    for (int w = 0; w < 4; ++w) ink[w] = count(shown, colour(15), 40, 180 + 60 * w, 510, 230 + 60 * w);
    EXPECT_LT(ink[0], ink[1]);
    EXPECT_LT(ink[1], ink[2]);
    EXPECT_LT(ink[2], ink[3]);
    fs::remove_all(dir);
}

TEST(preview, draws_every_question_and_a_contact_sheet_of_its_findings) {
    fs::path out = temp("faulty");
    fs::remove_all(out);
    // What an earlier preview left goes; other files stay.
    fs::create_directories(out);
    for (const char* name : {"q009.png", "q1234.png", "keep.png", "q01.txt"}) std::ofstream(out / name) << "x";
    std::string file = quiz_fixture("faulty.txt");
    run_result r = run(tool() + " preview " + file + " --out " + out.string());
    EXPECT_FALSE(fs::exists(out / "q009.png"));
    EXPECT_FALSE(fs::exists(out / "q1234.png"));
    EXPECT_TRUE(fs::exists(out / "keep.png"));
    EXPECT_TRUE(fs::exists(out / "q01.txt"));
    EXPECT_EQ(r.code, 1) << "it has errors";
    EXPECT_NE(r.out.find("1 stages, 7 questions: 9 errors, 1 warning"), std::string::npos) << r.out;
    for (int n = 1; n <= 7; ++n) {
        picture_file p;
        EXPECT_TRUE(p.read((out / ("q00" + std::to_string(n) + ".png")).string())) << n;
        EXPECT_GT(count(p, colour(6), 0, 70, 610, 170), 0) << n << ": the question window";
    }
    std::string sheet = slurp((out / "index.html").string());
    for (int n = 1; n <= 7; ++n)
        EXPECT_NE(sheet.find("<img src=\"q00" + std::to_string(n) + ".png\""), std::string::npos) << n;
    // The three that do not fit are framed, and only they.
    for (int n = 1; n <= 7; ++n) {
        bool framed = sheet.find("<div class=\"q bad\" id=\"q00" + std::to_string(n) + "\">") != std::string::npos;
        EXPECT_EQ(framed, n >= 5) << n;
    }
    std::size_t label = 0, labels = 0;
    while ((label = sheet.find(">does not fit<", label + 1)) != std::string::npos) ++labels;
    EXPECT_EQ(labels, 3u);
    // Each finding beside its question, the texts escaped.
    std::size_t q1 = sheet.find("id=\"q001\""), q2 = sheet.find("id=\"q002\"");
    std::size_t found = sheet.find("line 6: error: answer repeats the answer of line 4");
    EXPECT_TRUE(q1 < found && found < q2) << sheet;
    EXPECT_NE(sheet.find("A tab here"), std::string::npos) << "the tab made a space";

    // A directory that cannot be made.
    EXPECT_EQ(run(tool() + " preview " + file + " --out " + written("a_file", "x") + "/sub").code, 2);
}

TEST(preview, of_an_imported_pack_puts_each_finding_by_its_question) {
    // On one line, as the API sends it: the columns tell the questions apart.
    std::string file = written("one_line.json",
                               "[{\"question\":\"Which is fine?\",\"correct_answer\":\"This\","
                               "\"incorrect_answers\":[\"That\",\"Those\",\"These\"]},"
                               "{\"question\":\"Which is\\non two lines?\",\"correct_answer\":\"Pi\","
                               "\"incorrect_answers\":[\"Rho\",\"Tau\",\"Phi\"]}]");
    fs::path out = temp("imported");
    run_result r = run(tool() + " preview " + file + " --out " + out.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(file + ":1:113: warning: line break in the question"), std::string::npos) << r.out;
    std::string sheet = slurp((out / "index.html").string());
    std::size_t q2 = sheet.find("id=\"q002\"");
    std::size_t found = sheet.find("line 1:113: warning: line break in the question");
    EXPECT_TRUE(q2 < found && found != std::string::npos) << sheet;
}
