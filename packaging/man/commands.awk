# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# One command's --help, as CLI11 prints it, as a subsection of a manual page:
# its summary and usage, then each positional and option as a tagged paragraph.
function roff(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    if (s ~ /^[.']/) s = "\\&" s
    return s
}
function flush() {
    if (item != "") {
        print ".TP"
        print item
        if (text != "") print text
    }
    item = ""
    text = ""
}
NR == 1 { summary = $0; next }
/^Usage: / {
    usage = $0
    sub(/^Usage: [^ ]+ [^ ]+ ?/, "", usage)
    print ".SS " command
    print "\\fB" roff(name " " command) "\\fR " roff(usage)
    print ".br"
    print roff(summary)
    next
}
/^$/ { next }
/^[^ ].*:$/ { flush(); next }
/^  [^ ]/ {
    flush()
    line = substr($0, 3)
    if (match(line, /   */)) {
        head = substr(line, 1, RSTART - 1)
        text = substr(line, RSTART + RLENGTH)
    } else {
        head = line
        text = ""
    }
    split(head, part, " ")
    rest = substr(head, length(part[1]) + 1)
    item = "\\fB" roff(part[1]) "\\fR" roff(rest)
    text = roff(text)
    next
}
/^   / {
    more = $0
    sub(/^ +/, "", more)
    text = text (text == "" ? "" : " ") roff(more)
    next
}
{ flush(); print ".PP"; print roff($0) }
END { flush() }
