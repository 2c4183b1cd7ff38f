// What every benchmark does with its table: print it, and append it to the
// Markdown report when one is named (make bench collects all three there).
#pragma once

#include <cstdio>
#include <string>

// Exit code of the benchmark: 0, or 1 when the report cannot be written.
inline int report_table(const std::string& table, const std::string& markdown, const char* program) {
    std::fputs(table.c_str(), stdout);
    if (markdown.empty()) return 0;
    std::FILE* f = std::fopen(markdown.c_str(), "a");
    if (!f) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, markdown.c_str());
        return 1;
    }
    std::fputs(table.c_str(), f);
    std::fclose(f);
    return 0;
}
