// What every benchmark does with its table: print it, and append it to the
// Markdown report when one is named (make bench collects all three there).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The median of a benchmark's rounds with their range.
struct Summary {
    double median = 0, min = 0, max = 0;
};

inline Summary summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// One cell of a table: up to three numbers in a printf pattern.
inline std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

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
