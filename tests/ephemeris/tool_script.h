// Script and transcript pieces shared by the two ephemeris tools' tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reference_ephemeris.h"
#include "support/headless_run.h"

// A tool's date and time fields in the order year, month, day, hour, minute,
// second, and its output fields in the order it writes them.
struct ToolFields {
    int year, month, day, hour, minute, second;
    std::vector<int> outputs;
};

inline std::string real_text(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// Script lines typing a moment into the six fields.
inline std::string type_moment(const ToolFields& f, const reference::Moment& m) {
    return "type " + std::to_string(f.year) + " " + std::to_string(m.year) + "\n" +
           "type " + std::to_string(f.month) + " " + std::to_string(m.month) + "\n" +
           "type " + std::to_string(f.day) + " " + std::to_string(m.day) + "\n" +
           "type " + std::to_string(f.hour) + " " + real_text(m.hour) + "\n" +
           "type " + std::to_string(f.minute) + " " + real_text(m.minute) + "\n" +
           "type " + std::to_string(f.second) + " " + real_text(m.second) + "\n";
}

// Script lines printing the outputs, and the transcript lines they should
// print for `texts`.
inline std::string print_outputs(const ToolFields& f) {
    std::string script;
    for (int id : f.outputs) script += "text " + std::to_string(id) + "\n";
    return script;
}
inline std::string printed(const ToolFields& f, const std::vector<std::string>& texts) {
    std::string lines;
    for (size_t k = 0; k < f.outputs.size(); ++k)
        lines += "text " + std::to_string(f.outputs[k]) + " " + (k < texts.size() ? texts[k] : "?") + "\n";
    return lines;
}

inline std::string moment_name(const reference::Moment& m) {
    return std::to_string(m.year) + "-" + std::to_string(m.month) + "-" + std::to_string(m.day) + " " +
           real_text(m.hour) + ":" + real_text(m.minute) + ":" + real_text(m.second);
}

// Checks a run of many cases, `per_case` printed lines each after the dialog
// line, against the wanted lines of each case; a failure names its case.
inline void expect_cases(const std::string& transcript, const std::vector<std::string>& want,
                         const std::vector<std::string>& names, size_t per_case) {
    const std::vector<std::string> lines = lines_of(transcript);
    ASSERT_EQ(lines.size(), 1 + want.size() * per_case + 2);
    for (size_t c = 0; c < want.size(); ++c) {
        std::string got;
        for (size_t k = 0; k < per_case; ++k) got += lines[1 + c * per_case + k] + "\n";
        EXPECT_EQ(got, want[c]) << names[c];
    }
}
