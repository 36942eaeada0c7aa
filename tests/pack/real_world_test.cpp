// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack on question files as other programs write them: Moodle's
// GIFT exports, Open Trivia DB arrays, quiz sheets as CSV, Aiken as typed.
// Each case says which questions are taken and which are skipped, and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_tool.h"
#include "support/shot.h"

// Runs the pack tool's commands on whole files and compares what they print. Import writes game
// source to standard output, which questions_of reduces to lines of stage, question and right
// answer. Its findings go to the error stream, from which skips_of takes the questions left out,
// each with its line. A skipped question is a warning and leaves the exit code at 0, unless
// --strict is given.
TEST(real_world, a_moodle_export_with_weights_html_and_crlf) {
    // The game's source form: a stage after #, then each question on a line with its four answers
    // below, the right one first, and a blank line between blocks.
    std::string expected =
        "# Physics\n\nWhich is the fastest?\nLight\nSound\nA snail\nA jet\n\n"
        "Which planet is the largest?\nJupiter\nMars\nVenus\nPluto\n\n"
        "Which metal is liquid at room temperature?\nMercury\nIron\nCopper\nGold\n\n"
        "What does H2O stand for & where is it found ?\nWater, in the sea - and rivers\nHydrogen oxide\nHelium\n"
        "Hot oil\n\n"
        "Water boils at _____ degrees Celsius at sea level.\n100\n90\n80\n120\n\n"
        "What is the unit of area in SI?\nm\u00b2\nm\u00b3\nm\nm/s\n\n"
        "# Maths\n\nWhich of these is prime?\nSeven, which has no divisors but one and itself\nNine\nFifteen\n"
        "Twenty-one\n\n"
        "Which is 2 = 2 {true}?\nYes ~ always\nNo\nOnly on Mondays\nNever # ever\n";
    // The numbers are lines of the export. The last entry has a column too, since it is about one
    // character within the text.
    const std::vector<std::string> skips = {
        "29: answers worth part of the marks (50%, 50%): the game has one right answer",
        "54: a true/false question: the game asks multiple choice",
        "56: a short-answer question: the game asks multiple choice",
        "58: a numerical question: the game asks multiple choice",
        "60: a matching question: the game asks multiple choice",
        "62: an essay question: the game asks multiple choice",
        "82:9: '\u221e' (U+221E) in the question has no plain form that the game's fonts can draw",
    };
    // As exported, and as Moodle users save it: a .txt file.
    std::string gift = formats("moodle_export.gift");
    // The same bytes under another ending must give the same questions and skips, so the format
    // has to be told from the content. The space in the name is why the command quotes it.
    std::string txt = written("moodle export.txt", slurp(gift));
    for (const std::string& file : {gift, txt}) {
        SCOPED_TRACE(file);
        run_result r = run(tool() + " import '" + file + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(skips_of(r.err, file), skips);
        EXPECT_NE(r.err.find("8 questions: 0 errors, 7 warnings; 7 skipped: 5 other question types, 1 not four "
                             "answers, 1 a character with no plain form; 4 characters made plain\n"),
                  std::string::npos)
            << r.err;
    }
}

TEST(real_world, an_open_trivia_db_array_with_what_the_fonts_cannot_draw) {
    auto result = [](const std::string& difficulty, const std::string& q, const std::string& right) {
        return "{\"type\":\"multiple\",\"difficulty\":\"" + difficulty + "\",\"category\":\"Science\",\"question\":\"" +
               q + "\",\"correct_answer\":\"" + right + "\",\"incorrect_answers\":[\"One\",\"Two\",\"Three\"]}";
    };
    // Three characters over the 58 that a window takes. The message quotes the first 30 only.
    std::string longest(61, 'x');
    std::string file = written("dump.json", "[\n" + result("easy", "What is 3&sup2;?", "Nine") + ",\n" +
                                                result("easy", "What is \\u221a2 to one place?", "1.4") + ",\n" +
                                                result("medium", "What is the longest word?", longest) + ",\n" +
                                                result("medium", "Which is a &quot;half&quot;: &frac12;?", "Yes") +
                                                ",\n" + result("hard", "Caf\\u00e9 or tea?", "Caf&eacute;") + "\n]\n");
    run_result r = run(tool() + " import " + file);
    ASSERT_EQ(r.code, 0) << r.err;
    // The stage comes from the difficulty, not the category. The é of the last question is a JSON
    // escape and that of its answer an HTML reference; both must end as the same letter.
    EXPECT_EQ(questions_of(r.out), (std::vector<std::string>{"Easy: What is 3\u00b2? = Nine",
                                                             "Medium: Which is a \"half\": \u00bd? = Yes",
                                                             "Hard: Caf\u00e9 or tea? = Caf\u00e9"}));
    EXPECT_EQ(skips_of(r.err, file),
              (std::vector<std::string>{
                  "3:72: '\u221a' (U+221A) in the question has no plain form that the game's fonts can draw",
                  "4:119: word '" + longest.substr(0, 30) +
                      "...' is 61 characters long; a window takes words of at most 58",
              }));
}

// Imports one sheet of 500 questions in two ways: whole, cut into stages, and as a choice of 15.
// The first result is then fed back to the tool as its own source.
TEST(real_world, a_stage_larger_than_the_game_loads_is_cut_up_or_chosen_from) {
    std::string csv = "question,correct,wrong1,wrong2,wrong3\n";
    for (int n = 1; n <= 500; ++n) csv += "Question " + std::to_string(n) + "?,Right,Wrong a,Wrong b,Wrong c\n";
    std::string file = written("five hundred.csv", csv);
    run_result r = run(tool() + " import '" + file + "' --quiet");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> qs = questions_of(r.out);
    ASSERT_EQ(qs.size(), 500u);
    // In order, in stages of even size, named after the file.
    const std::string name = std::filesystem::path(file).stem().string();
    // 500 in three stages gives 167, 167 and 166, so the stages change at indices 167 and 334. The
    // first keeps the plain name and the others add a number.
    EXPECT_EQ(qs[0], name + ": Question 1? = Right");
    EXPECT_EQ(qs[166], name + ": Question 167? = Right");
    EXPECT_EQ(qs[167], name + " 2: Question 168? = Right");
    EXPECT_EQ(qs[334], name + " 3: Question 335? = Right");
    EXPECT_EQ(qs[499], name + " 3: Question 500? = Right");
    // A round trip: what import printed must pass check with no errors.
    std::string split = written("split.txt", r.out);
    EXPECT_EQ(run(tool() + " check " + split).code, 0) << "the game loads every stage whole";
    // Our own source keeps a choice of each stage too.
    run_result sample = run(tool() + " import " + split + " --quiet --per-stage 15");
    // The split file has three stages, and 15 from each make 45.
    EXPECT_EQ(questions_of(sample.out).size(), 45u) << sample.err;

    // Or a choice of each stage, the same for the same seed, in file order.
    auto chosen = [&](const char* seed) {
        // Without a seed of its own each run could not be compared with the next; the seed is the
        // only thing that differs between the calls.
        run_result c = run(tool() + " import '" + file + "' --quiet --per-stage 15 --seed " + seed);
        EXPECT_EQ(c.code, 0) << c.err;
        return questions_of(c.out);
    };
    std::vector<std::string> a = chosen("7"), b = chosen("7"), other = chosen("8");
    // 15 and not 45: the sheet still counts as one stage when the choice is made from it.
    ASSERT_EQ(a.size(), 15u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    // Skips the nine characters of \"Question \"; stoi then stops at the question mark.
    auto number = [](const std::string& q) { return std::stoi(q.substr(q.find("Question ") + 9)); };
    // Strictly rising numbers show file order and also that no question was chosen twice.
    for (std::size_t i = 1; i < a.size(); ++i) EXPECT_LT(number(a[i - 1]), number(a[i]));
}

// The right answer may be given as a letter in either case, a number counted from 1, or the
// option's own text, where mars finds Mars. Without a column for the stage, the file's name
// serves. Rows above the header are passed over but still count as lines.
TEST(real_world, csv_sheets_in_the_layouts_they_come_in) {
    const std::vector<std::string> both = {"Quiz: Which is red? = Mars", "Quiz: Which is a gas? = Neon"};
    struct {
        const char* what;
        std::string text;
        std::vector<std::string> taken;
        // Where a place has a column, it is that of the question's cell: in \"2,Which are gases?\"
        // the question starts at 3, hence 6:3.
        std::vector<std::string> skips;
    } cases[] = {
        {"options and the answer as a letter",
         "question,optionA,optionB,optionC,optionD,answer\nWhich is red?,Venus,Mars,Earth,Moon,B\n"
         "Which is a gas?,Neon,Iron,Salt,Wood,a\n",
         both,
         {}},
        {"option_a and the answer as a number, ';' between fields",
         "Question;Option_A;Option_B;Option_C;Option_D;Correct_Answer\nWhich is red?;Venus;Mars;Earth;Moon;2\n"
         "Which is a gas?;Neon;Iron;Salt;Wood;1\n",
         both,
         {}},
        {"answer1 to answer4, correct as the text, tabs and extra columns",
         "id\tQuestion\tAnswer 1\tAnswer 2\tAnswer 3\tAnswer 4\tcorrect\texplanation\n"
         "1\tWhich is red?\tVenus\tMars\tEarth\tMoon\tmars\tIt rusts\n"
         "2\tWhich is a gas?\tNeon\tIron\tSalt\tWood\tNeon\t\n",
         both,
         {}},
        {"a, b, c, d and a category",
         "Category,Prompt,A,B,C,D,Right\nSpace,Which is red?,Venus,Mars,Earth,Moon,B\n"
         "Science,Which is a gas?,Neon,Iron,Salt,Wood,A\n",
         {"Space: Which is red? = Mars", "Science: Which is a gas? = Neon"},
         {}},
        {"an answer that names no option",
         "question,a,b,c,d,answer\nWhich is red?,Venus,Mars,Earth,Moon,B\nWhich is a gas?,Neon,Iron,Salt,Wood,E\n",
         {"Quiz: Which is red? = Mars"},
         {"3: the answer 'E' is no letter A to D, no number 1 to 4 and none of the options"}},
        {"our own columns, in another order and case",
         "Wrong1,QUESTION,Correct,wrong2,WRONG3,Level\nVenus,Which is red?,Mars,Earth,Moon,1\n"
         "Iron,Which is a gas?,Neon,Salt,Wood,1\n",
         {"1: Which is red? = Mars", "1: Which is a gas? = Neon"},
         {}},
        // The templates of classroom quiz services, as their CSV.
        {"title rows, numbered answers, several right",
         "Class quiz template,,,,,,,\nFill in one question a row.,,,,,,,\n,,,,,,,\n"
         ",Question - max 95 characters,Answer 1 - max 60 characters,Answer 2 - max 60 characters,"
         "Answer 3 - max 60 characters,Answer 4 - max 60 characters,\"Time limit (sec) - 5, 10, 20 or 30\","
         "Correct answer(s) - choose at least one\n"
         "1,Which is red?,Venus,Mars,Earth,Moon,20,2\n2,Which are gases?,Neon,Argon,Iron,Salt,20,\"1,2\"\n",
         {"Quiz: Which is red? = Mars"},
         {"6:3: 4 choices, 2 right: the game asks one right and three or more wrong answers"}},
        {"a question type and five options",
         "Question Text,Question Type,Option 1,Option 2,Option 3,Option 4,Option 5,Correct Answer,Time in seconds\n"
         "Which is red?,Multiple Choice,Venus,Mars,Earth,Moon,,2,30\n"
         "Best colour?,Poll,Red,Blue,Green,Pink,,,30\nName a gas.,Open-Ended,,,,,,,30\n",
         {"Quiz: Which is red? = Mars"},
         {"3: a question of the type 'Poll': the game asks multiple choice",
          "4: a question of the type 'Open-Ended': the game asks multiple choice"}},
        {"optional answers and the answer's number",
         "Quiz import template,,,,,,,\n"
         "Question #,Question Text,Answer 1,Answer 2,Answer 3 (Optional),Answer 4 (Optional),"
         "Time Limit (sec) (Max: 300 seconds),Correct Answer(s) (Only include Answer #)\n"
         "1,Which is red?,Venus,Mars,Earth,Moon,20,2\n2,Is ice cold?,Yes,No,,,20,1\n",
         {"Quiz: Which is red? = Mars"},
         {"4:3: 2 choices, 1 right: the game asks one right and three or more wrong answers"}},
        {"the right answer and optional wrong ones",
         "Question,Correct Answer,Incorrect Answer 1,Incorrect Answer 2 (Optional),Incorrect Answer 3 (Optional)\n"
         "Which is red?,Mars,Venus,Earth,Moon\nWhich is wet?,Water,Sand,,\n",
         {"Quiz: Which is red? = Mars"},
         {"3:1: 2 choices, 1 right: the game asks one right and three or more wrong answers"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = written("Quiz.csv", c.text);
        run_result r = run(tool() + " import " + file);
        // Cases with skipped rows end with 0 as well; at least one question is taken in each.
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> taken = questions_of(r.out);
        // A stage named after the file can carry a prefix starting with csv_. It is cut back to
        // Quiz to match the table, while names from a category or level column stay as they are.
        for (std::string& t : taken)
            if (t.compare(0, 4, "csv_") == 0) t = t.substr(t.find("Quiz"));
        EXPECT_EQ(taken, c.taken) << r.out;
        EXPECT_EQ(skips_of(r.err, file), c.skips) << r.err;
    }
    // Picked by position: index 2 is the sheet with the id and explanation columns, so a case
    // added above it would shift this one and the 6 below.
    run_result extra = run(tool() + " import " + written("Quiz.csv", cases[2].text));
    EXPECT_NE(extra.err.find(":1: warning: columns 'id', 'explanation' not read: ignored"), std::string::npos)
        << extra.err;
    // The header an author got wrong: the cells as written, and the names that would be read.
    std::string bad = written("bad.csv", "Qestion,Corect answer,Wrong one,Wrong 2,wrong3\na,b,c,d,e\n");
    // check prints its findings on standard output, where import keeps that stream for the game
    // source.
    run_result r = run(tool() + " check " + bad);
    EXPECT_EQ(r.code, 1);
    // 'Wrong 2' and 'wrong3' are not in the list because they are read. 'Wrong one' is listed
    // without a suggestion.
    EXPECT_NE(r.out.find(bad + ":1: error: the header names no question column; not read: 'Qestion' ('question' "
                               "would be read), 'Corect answer' ('correct answer' would be read), 'Wrong one';"),
              std::string::npos)
        << r.out;
    // A template's CSV named .txt is told by its header.
    run_result txt = run(tool() + " import " + written("quiz.txt", cases[6].text));
    // Index 6 is the template whose header comes fourth, below the title rows, so the first line
    // alone cannot decide the format.
    EXPECT_NE(txt.err.find("read as CSV, by its content"), std::string::npos) << txt.err;
}

// The answer line is taken in any case and with no space after the colon, and a blank line may
// stand between a question and its choices.
TEST(real_world, aiken_as_people_type_it) {
    // A byte order mark, CRLF, "A)" and "A.", "ANSWER: b" and "Answer: B", blank lines between.
    std::string text =
        "\xEF\xBB\xBFWhich is red?\r\nA) Venus\r\nB) Mars\r\nC) Earth\r\nD) Moon\r\nANSWER: b\r\n\r\n\r\n"
        "Which is a gas?\r\n\r\nA. Neon\r\nB. Iron\r\nC. Salt\r\nD. Wood\r\nAnswer: A\r\n\r\n"
        "Which is wet?\r\nA. Water\r\nB. Sand\r\nC. Dust\r\nanswer:C\r\n";
    std::string file = written("Quiz.aiken", text);
    run_result r = run(tool() + " import " + file);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> taken = questions_of(r.out);
    EXPECT_EQ(taken.size(), 2u) << r.out;
    // The size check above doesn't end the test, so this guard keeps the indexing in range and
    // lets the skips below still be compared.
    if (taken.size() == 2) {
        EXPECT_NE(taken[0].find(": Which is red? = Mars"), std::string::npos);
        EXPECT_NE(taken[1].find(": Which is a gas? = Neon"), std::string::npos);
    }
    EXPECT_EQ(skips_of(r.err, file),
              (std::vector<std::string>{"17: 3 choices, 1 right: the game asks one right and three or more wrong answers"}));
    // The same file named .txt is told by its content.
    std::string txt = written("Quiz.txt", text);
    run_result t = run(tool() + " import " + txt + " --quiet");
    EXPECT_EQ(questions_of(t.out).size(), 2u) << t.err;
}

TEST(real_world, strict_makes_every_warning_an_error) {
    std::string file = formats("sample.gift");
    // The output file exists beforehand with known contents, so the check below can show that a
    // refused build leaves it untouched.
    run_result r = run(tool() + " build " + file + " -o " + written("qse", "old") + " --strict");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(file + ":24: error: question skipped: a true/false question"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(temp("qse")), "old");
    // Quiet tells errors only.
    run_result q = run(tool() + " build " + file + " -o " + temp("qse") + " --quiet");
    // Without --strict the same file builds: the skipped question is a warning again, and --quiet
    // keeps it off the error stream.
    EXPECT_EQ(q.code, 0);
    EXPECT_EQ(q.err, "");
}

TEST(real_world, play_builds_a_directory_of_its_own_and_runs_the_game_there) {
    namespace fs = std::filesystem;
    // The player's own question file and scores stay as they are.
    std::string qse_before = slurp(game_dir() + "/qse"), scores_before = slurp(game_dir() + "/scores");
    // The right answer is the first here, but the game shows its answers in random order, so the
    // pictures are compared in the question window only.
    std::string pack = written("one.aiken", "Which is red?\nA. Mars\nB. Venus\nC. Earth\nD. Moon\nANSWER: A\n");
    fs::path shots = temp("shots");
    // The picture goes to a folder outside the one the game plays in, because that one is removed
    // when play ends.
    fs::create_directories(shots);
    // Start a game, take a picture of its first turn, and leave.
    std::string script =
        written("play.script", "300 key Return\n400 key Return\n600 shot " + (shots / "turn.png").string() +
                                   "\n610 key Escape\n700 key Escape\n800 key Escape\n900 key Escape\n"
                                   "1000 close\n");
    // play makes its folder beside the game's own, so the message must name this parent.
    fs::path parent = fs::path(game_dir()).parent_path();
    // What follows the lone -- is meant for the game, not the pack tool. The script closes the
    // game at 1000, and the limit of 3000 ends a run that misses it.
    run_result r = run(tool() + " play " + pack + " --headless --script " + script + " -- --max-ticks 3000");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("marvolan-pack: playing " + pack + " in " + parent.string() + "/marvolan-play-"),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(fs::exists(shots / "turn.png"));

    // The turn shows the pack's question, as the preview draws it.
    fs::path out = temp("preview");
    ASSERT_EQ(run(tool() + " preview " + pack + " --out " + out.string()).code, 0);
    shot game, shown;
    ASSERT_TRUE(game.read(shots / "turn.png"));
    ASSERT_TRUE(shown.read(out / "q001.png"));
    int differ = 0;
    for (int y = 70; y <= 170; ++y)
        for (int x = 0; x < 610; ++x) differ += game.at(x, y) != shown.at(x, y);
    EXPECT_EQ(differ, 0) << "the question window";
    // Two empty windows would match as well, so some white text has to be there.
    EXPECT_GT(shown.count(0xFFFFFF, 0, 70, 610, 170), 50) << "with the question in it";

    // Compared by content with the copies read before the run; these are the files that a game
    // started in its own folder would use.
    EXPECT_EQ(slurp(game_dir() + "/qse"), qse_before);
    EXPECT_EQ(slurp(game_dir() + "/scores"), scores_before);
    // And the directory it played in is gone (others may play beside the game meanwhile).
    std::string said = r.err.substr(r.err.find(" in " + parent.string() + "/marvolan-play-") + 4);
    // The folder's name is only known from the message: what follows \" in \" up to the end of the
    // line.
    std::string played_in = said.substr(0, said.find('\n'));
    EXPECT_FALSE(fs::exists(played_in)) << played_in;
}
