// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-icu-rules ID... : writes to standard output, as the source of
// ICU's translit/root bundle, only the rule-based transliterators named, as
// this machine's ICU has them, for the browser's copy of ICU's data to keep
// no more than the pack tool uses.
#include <unicode/ures.h>
#include <unicode/udata.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <string>

namespace {

// A resource string as genrb reads it back: ASCII, the rest escaped.
std::string quoted(const UChar* s, int32_t length) {
    std::string out = "\"";
    for (int32_t i = 0; i < length; ++i) {
        UChar c = s[i];
        char escape[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* root = ures_openDirect(U_ICUDATA_NAME U_TREE_SEPARATOR_STRING "translit", "root", &status);
    UResourceBundle* ids = ures_getByKey(root, "RuleBasedTransliteratorIDs", nullptr, &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "marvolan-icu-rules: no transliterators in ICU's data: %s\n", u_errorName(status));
        return 2;
    }
    std::printf("root{\n    RuleBasedTransliteratorIDs{\n");
    for (int i = 1; i < argc; ++i) {
        UResourceBundle* entry = ures_getByKey(ids, argv[i], nullptr, &status);
        UResourceBundle* file = ures_getByKey(entry, "file", nullptr, &status);
        int32_t n = 0, d = 0;
        const UChar* rules = ures_getStringByKey(file, "resource", &n, &status);
        const UChar* direction = ures_getStringByKey(file, "direction", &d, &status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "marvolan-icu-rules: no rules of %s: %s\n", argv[i], u_errorName(status));
            return 2;
        }
        std::printf("        %s{\n            file{\n                direction{%s}\n                resource{%s}\n"
                    "            }\n        }\n",
                    argv[i], quoted(direction, d).c_str(), quoted(rules, n).c_str());
        ures_close(file);
        ures_close(entry);
    }
    std::printf("    }\n}\n");
    ures_close(ids);
    ures_close(root);
    return 0;
}
