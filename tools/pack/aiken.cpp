/*
 * Converts between Aiken question text and a pack. Import walks the trimmed lines with one piece
 * of state, whether a question is open: the first line opens it, lettered lines collect as
 * choices, and the ANSWER line closes it by handing it to the pack builder or by recording why it
 * was skipped. Export goes the other way and spreads the right answer over the letters A to D.
 */
#include "tools/pack/aiken.h"

#include <cctype>

#include "tools/pack/import.h"

namespace {

// "B. text" or "B) text" (or "b) text"): the letter in capitals, or 0.
char choice_letter(std::string_view line) {
    // An empty line becomes 0 and so fails the letter test. The cast to unsigned char is needed
    // because toupper is undefined for negative char values.
    char c = line.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (line.size() >= 3 && c >= 'A' && c <= 'Z' && (line[1] == '.' || line[1] == ')') &&
        (line[2] == ' ' || line[2] == '\t'))
        return c;
    return 0;
}

bool is_answer_line(std::string_view line) {
    // Seven is the length of "ANSWER:", so "answer:" alone passes here and its missing key is
    // refused later.
    if (line.size() < 7) return false;
    std::string word(line.substr(0, 7));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word == "ANSWER:";
}

struct choice {
    char letter;
    imported_text text;
};

}  // namespace

pack import_aiken(std::string_view bytes, const std::string& name, std::vector<problem>& problems) {
    pack_builder builder;
    builder.fallback_name = name;
    std::vector<std::string_view> lines = split_lines(bytes);
    imported_text question;
    std::vector<choice> choices;
    bool open = false;
    // Reports at the line where the question began, so it has to run before question is given its
    // next value.
    auto drop = [&](reason r, const std::string& why) {
        problems.push_back(skipped(question.line, 0, r, why));
        open = false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        std::string_view l = trimmed(lines[i]);
        if (l.empty()) continue;
        if (!open) {
            // The first line of a question is its text, whatever it looks like.
            question = {std::string(l), number, 0};
            choices.clear();
            open = true;
            continue;
        }
        if (is_answer_line(l)) {
            std::string_view key = trimmed(l.substr(7));
            // "b" gives 'B'; an empty key or a longer one such as "B." gives 0, which the range
            // test below turns down.
            char letter = key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
            bool in_order = choices.size() >= 4;
            for (std::size_t c = 0; in_order && c < choices.size(); ++c)
                in_order = choices[c].letter == static_cast<char>('A' + c);
            // Five choices make this 'E'. With no choices it is meaningless, but then in_order is
            // false and the first branch is taken.
            char last = static_cast<char>('A' + choices.size() - 1);
            if (!in_order) {
                drop(reason::answer_count,
                     std::to_string(choices.size()) + " choices; the game asks four or more, lettered from A in order");
            } else if (letter < 'A' || letter > last) {
                drop(reason::damaged, std::string("the ANSWER line names no choice A to ") + last);
            } else {
                imported_question q;
                q.q = question;
                // The first three wrong choices fill the fixed slots and the rest go to
                // more_wrong: with choices A to E and answer C, wrong holds A, B and D, and
                // more_wrong holds E.
                int w = 0;
                for (const choice& c : choices) {
                    if (c.letter == letter)
                        q.correct = c.text;
                    else if (w < 3)
                        q.wrong[w++] = c.text;
                    else
                        q.more_wrong.push_back(c.text);
                }
                builder.add("", {"", question.line, 0}, q, problems);
                open = false;
            }
            continue;
        }
        if (char letter = choice_letter(l)) {
            choices.push_back({letter, {std::string(trimmed(l.substr(2))), number, 0}});
            continue;
        }
        if (choices.empty()) {
            // A question on more than one line.
            question.text += '\n';
            question.text.append(l);
            continue;
        }
        // A question that never got its ANSWER line; this line starts the next.
        drop(reason::damaged, "no ANSWER line after its choices");
        // The line just read must not be lost, so it opens the next question here; drop has just
        // cleared open, hence setting it again.
        question = {std::string(l), number, 0};
        choices.clear();
        open = true;
    }
    if (open)
        drop(reason::damaged, choices.empty() ? "no choices and no ANSWER line" : "no ANSWER line after its choices");
    return builder.p;
}

std::string export_aiken(const pack& p, std::vector<problem>& notes) {
    if (p.stages.size() > 1)
        notes.push_back({0, true,
                         "Aiken has no stages: the " + std::to_string(p.stages.size()) +
                             " stages are written as one and their names are lost"});
    std::string out;
    std::size_t n = 0;
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) {
            // n runs on across stages, so the right answers go A, B, C, D, A and so on through the
            // whole pack.
            std::size_t right = n++ % 4;
            out += b.lines[0].text + "\n";
            for (std::size_t c = 0, w = 2; c < 4; ++c) {
                out += static_cast<char>('A' + c);
                out += ". " + (c == right ? b.lines[1].text : b.lines[w++].text) + "\n";
            }
            out += "ANSWER: ";
            out += static_cast<char>('A' + right);
            out += "\n\n";
        }
    return out;
}
