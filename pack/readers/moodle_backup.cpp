// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Moodle's course backup: the .mbz archive (a tar, gzip'd) or the
// questions.xml inside it. Each category is a stage; a multiple-choice
// question's answers carry their fraction, 1.0000000 the right one.
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/xml_tree.h"
#include "pack/text/html_text.h"

namespace {

// The two bytes that open a gzip stream; the size test comes first so that short input is not
// indexed.
bool gzip(std::string_view b) { return b.size() > 2 && b[0] == '\x1f' && b[1] == '\x8b'; }

// The questions.xml member of a gzip'd tar, read as it inflates: the other
// members pass by, and nothing past `largest_file` is kept.
enum class unpacked { found, absent, damaged, too_large };

// Inflates in 32 KiB chunks and walks the tar as a small state machine: the member's data first,
// then its padding, then the next 512-byte header. A chunk may end anywhere, so `header`, `left`
// and `padding` live outside the loops and carry the position over. The loops run while the result
// is `absent`; any other value ends them.
unpacked questions_xml(std::string_view bytes, std::string& out) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip wrapper instead of a zlib one.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return unpacked::damaged;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string header, long_name;
    std::size_t left = 0, padding = 0;  // of the member's data, and the padding after it
    // `keep` sends the current member's data to `out`, `keep_name` sends it to `long_name`; with
    // neither set the data is counted off and dropped.
    bool keep = false, keep_name = false;
    unpacked result = unpacked::absent;
    char chunk[1 << 15];
    int rc = Z_OK;
    // What inflates past this is passed by no further: a bomb, not a course.
    const std::size_t most_inflated = 16 * largest_file;
    while (rc != Z_STREAM_END && result == unpacked::absent) {
        if (z.total_out > most_inflated) {
            result = unpacked::too_large;
            break;
        }
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        // A stream cut short ends here too: with no input left inflate makes no progress and
        // returns Z_BUF_ERROR, so the loop cannot spin.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            result = unpacked::damaged;
            break;
        }
        std::string_view got(chunk, sizeof chunk - z.avail_out);
        while (!got.empty() && result == unpacked::absent) {
            if (left > 0) {
                std::size_t n = std::min(left, got.size());
                if (keep || keep_name) {
                    std::string& into = keep ? out : long_name;
                    // Tested before the append, so neither string grows past the limit.
                    if (into.size() + n > largest_file) {
                        result = unpacked::too_large;
                        break;
                    }
                    into.append(got.substr(0, n));
                }
                left -= n;
                got.remove_prefix(n);
                // Stops as soon as the member is complete; the rest of the archive is not
                // inflated.
                if (left == 0 && keep) result = unpacked::found;
                continue;
            }
            if (padding > 0) {
                std::size_t n = std::min(padding, got.size());
                padding -= n;
                got.remove_prefix(n);
                continue;
            }
            // A header may be split between two chunks, so it is gathered until all 512 bytes are
            // there.
            std::size_t n = std::min<std::size_t>(512 - header.size(), got.size());
            header.append(got.substr(0, n));
            got.remove_prefix(n);
            if (header.size() < 512) continue;
            if (header[0] == 0) {  // the end of the archive
                // Ends the outer loop as well, with the result still `absent`.
                rc = Z_STREAM_END;
                break;
            }
            // A name that fills its whole 100-byte field has no terminator, hence strnlen.
            std::string name(header.data(), strnlen(header.data(), 100));
            if (header.compare(257, 5, "ustar") == 0 && header[345])
                name = std::string(header.data() + 345, strnlen(header.data() + 345, 155)) + "/" + name;
            char type = header[156];
            // The size is octal text. Copying its 12 bytes gives strtoull a terminated string, so
            // it cannot run on into the next field: "00000001750" is 1000.
            std::string size_field(header.data() + 124, 12);
            std::size_t size = std::strtoull(size_field.c_str(), nullptr, 8);
            header.clear();
            if (keep_name) {  // a GNU long name names the member after it
                // Going through c_str() cuts the name at its first NUL, which the stored data may
                // include.
                name = std::string(long_name.c_str());
                keep_name = false;
                long_name.clear();
            }
            if (type == 'L') {
                // A name of 4096 bytes or more is passed over like other data, and the member
                // after it keeps the name from its own header.
                keep_name = size < 4096;
                name.clear();
            }
            if (name.compare(0, 2, "./") == 0) name.erase(0, 2);
            // Only a regular file at the top of the archive counts, as "questions.xml" or
            // "./questions.xml"; the type is '0', or NUL in older tars.
            keep = (type == '0' || type == 0) && name == "questions.xml";
            left = size;
            // Data is padded to whole 512-byte blocks: a size of 1000 leaves 488 in its last
            // block, so 24 bytes follow. The outer remainder turns 512 into 0 for sizes that
            // already fit.
            padding = (512 - size % 512) % 512;
            // An empty member never enters the data branch above, so it has to be marked as found
            // here.
            if (keep && size == 0) result = unpacked::found;
        }
    }
    inflateEnd(&z);
    return result;
}

std::string plain(const std::string& s) {
    std::vector<std::string> unknown;
    return html_text(s, unknown);
}

void read_questions(xmlNode* root, const import_options& o, pack& out, std::vector<problem>& problems) {
    choice_builder b;
    b.builder.fallback_name = o.name;
    for (xmlNode* category : children(root, "question_category")) {
        imported_text stage{std::string(trimmed(content(child(category, "name")))), line_of(category), 0};
        std::vector<xmlNode*> questions;
        // Questions are gathered at any depth below the category, while categories must be direct
        // children of the root.
        descendants(category, "question", questions);
        for (xmlNode* q : questions) {
            std::string type(trimmed(content(child(q, "qtype"))));
            int line = line_of(q);
            if (type != "multichoice") {
                problems.push_back(skipped(line, 0, reason::question_type,
                                           "a question of the type '" + type + "': the game asks multiple choice"));
                continue;
            }
            xmlNode* text = child(q, "questiontext");
            choice_question cq;
            cq.q = {plain(content(text)), line_of(text), 0};
            std::vector<xmlNode*> answers;
            descendants(child(q, "plugin_qtype_multichoice_question"), "answer", answers);
            for (xmlNode* a : answers) {
                xmlNode* t = child(a, "answertext");
                cq.answers.push_back({plain(content(t)), line_of(t), 0});
                // Compared with a margin rather than for equality, as the fraction is parsed from
                // decimal text. An answer worth 0.5 counts as wrong here.
                cq.right.push_back(std::atof(content(child(a, "fraction")).c_str()) > 0.99);
            }
            // The category's name serves both as the stage's key and as its title.
            b.add(stage.text, stage, std::move(cq), problems);
        }
    }
    out = b.take(problems);
}

void read_backup(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                 std::string& shape) {
    // Declared outside the branch because `bytes` is made to view it below and is read until the
    // function returns.
    std::string xml;
    if (gzip(bytes)) {
        switch (questions_xml(bytes, xml)) {
            case unpacked::found: break;
            case unpacked::absent:
                problems.push_back({0, false, "a Moodle course backup without questions.xml: no questions in it"});
                return;
            case unpacked::damaged: problems.push_back({0, false, "a damaged gzip'd archive: not read"}); return;
            case unpacked::too_large:
                problems.push_back({0, false, "the archive inflates past " + std::to_string(16 * (largest_file >> 20)) +
                                                  " MB before questions.xml ends, or it is larger than " +
                                                  std::to_string(largest_file >> 20) + " MB: not read"});
                return;
        }
        bytes = xml;
        shape = "a Moodle course backup: its questions.xml";
    }
    xml_document doc = read_xml(bytes, problems);
    if (!doc) return;
    read_questions(xmlDocGetRootElement(doc.get()), o, out, problems);
}

int looks_like_backup(std::string_view bytes) {
    if (root_name(bytes) == "question_categories") return certain;
    if (!gzip(bytes)) return 0;
    // A tar's first names are in the clear once the head is inflated.
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return 0;
    char head[1 << 14];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    // A bounded piece of input is enough to fill the 16 KiB of output, which covers the first 32
    // tar blocks.
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1 << 20));
    z.next_out = reinterpret_cast<Bytef*>(head);
    z.avail_out = sizeof head;
    // The return code is not needed: whatever came out is searched, even when the stream goes on
    // or breaks off.
    inflate(&z, Z_SYNC_FLUSH);
    std::string_view got(head, sizeof head - z.avail_out);
    inflateEnd(&z);
    return got.find("moodle_backup.xml") != std::string_view::npos ||
                   got.find("questions.xml") != std::string_view::npos
               ? certain
               : 0;
}

}  // namespace

// A const at namespace scope is local to its file by default; `extern` lets other files refer to
// it.
extern const format_info moodle_backup_format{"mbz", "a Moodle course backup", {".mbz"}, looks_like_backup,
                                              read_backup};
