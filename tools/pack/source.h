// The question pack's source: stage titles and five-line question blocks.
#pragma once
#include <string>
#include <vector>

struct source_line {
    int number = 0;  // in the source file, from 1; 0 when it has none
    std::string text;
    int column = 0;  // from 1 where the line alone does not say (JSON); else 0
};

struct block {
    std::vector<source_line> lines;  // question, correct answer, three wrong ones
};

struct stage {
    source_line title;  // "# " and the name
    std::string name;
    std::vector<block> blocks;
};

struct pack {
    std::vector<stage> stages;
};

struct problem {
    int line = 0;
    bool warning = false;
    std::string text;
    int column = 0;
};

// Reads the source format; what does not follow it is reported in `problems`.
pack read_source(const std::string& bytes, std::vector<problem>& problems);
// The canonical source text of a pack.
std::string write_source(const pack& p);
