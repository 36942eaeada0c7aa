// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/tunes/tune.h"

#include <sstream>

#include "tools/tunes/note.h"

// Turns tune text into one frequency a step, and such a list into the text of a tone file.
// compile_tune splits lines at whitespace and items at their first colon, asks note_frequency for
// the pitch and repeats the result for the length of the hold. On false, `steps` keeps what came
// before the bad item.
bool compile_tune(const std::string& source, std::vector<int>& steps, std::string& error) {
    steps.clear();
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream items(line);
        std::string item;
        while (items >> item && item[0] != '#') {
            const std::string where = "line " + std::to_string(number) + ": '" + item + "': ";
            std::string pitch = item;
            long count = 1;
            if (std::size_t colon = item.find(':'); colon != std::string::npos) {
                pitch = item.substr(0, colon);
                std::string digits = item.substr(colon + 1);
                // stol runs only after the digits have passed the other tests, so it cannot throw;
                // "000" passes those but gives 0 and is refused.
                if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos ||
                    (count = std::stol(digits)) < 1) {
                    error = where + "a hold is a whole number of steps from 1";
                    return false;
                }
            }
            int frequency = pitch == "-" ? 0 : note_frequency(pitch);
            if (frequency < 0) {
                error = where + "not a note (such as C5, F#4, Bb3) or a rest (-)";
                return false;
            }
            // Tested before inserting: 548 steps and a hold of 3 would make 551, so nothing of
            // that item is added.
            if (static_cast<long>(steps.size()) + count > max_tune_steps) {
                error = where + "the tune is longer than " + std::to_string(max_tune_steps) + " steps";
                return false;
            }
            steps.insert(steps.end(), static_cast<std::size_t>(count), frequency);
        }
    }
    return true;
}

std::string tone_file_text(const std::vector<int>& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        text += std::to_string(steps[i]);
        // A last line of exactly 16 meets both conditions but still gets one newline.
        text += (i % 16 == 15 || i + 1 == steps.size()) ? "\n" : " ";
    }
    return text;
}
