// What screen readers are told of every control: the names of every template
// of the suite against the golden table beside the layouts, and the naming
// rule itself on live dialogs and captions.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/accessible_name.h"
#include "platform/core/dialog_manager.h"
#include "platform/core/resources.h"
#include "platform/core/transcript.h"
#include "support/headless_run.h"
#include "support/source_files.h"
#include "support/suite_programs.h"

namespace {

// "<Program>_<template>" -> the table's lines of that template, in order.
std::map<std::string, std::vector<std::string>> golden_names() {
    std::map<std::string, std::vector<std::string>> by_template;
    for (const std::string& line : lines_of(source_text("tests/layouts/accessible_names.golden"))) {
        if (line.empty() || line[0] == '#') continue;
        by_template[line.substr(0, line.find(' '))].push_back(line);
    }
    return by_template;
}

std::string name_line(const std::string& where, int index, int id, const std::string& class_name,
                      const std::string& name) {
    return where + " " + std::to_string(index) + " " + std::to_string(id) + " " + class_name + " " +
           platform::quoted(name);
}

TEST(AccessibleNames, EveryControlOfEveryTemplateHasItsGoldenName) {
    auto golden = golden_names();
    size_t templates = 0;
    for (const SuiteProgram& program : dialog_programs()) {
        platform::ResourceScript script = parsed_script(program.folder + "/" + program.name + ".rc");
        for (const platform::DialogTemplate& d : script.dialogs) {
            const std::string where = program.name + "_" + std::to_string(d.id);
            std::vector<std::string> got = {name_line(where, 0, d.id, "DIALOG", platform::accessible_name(d, -1))};
            for (size_t k = 0; k < d.controls.size(); ++k)
                got.push_back(name_line(where, int(k) + 1, d.controls[k].id, d.controls[k].class_name,
                                        platform::accessible_name(d, int(k))));
            EXPECT_EQ(golden[where], got) << where;
            golden.erase(where);
            ++templates;
        }
    }
    EXPECT_GT(templates, 0u);
    for (const auto& left : golden) ADD_FAILURE() << left.first << ": in the table, but no such template";
}

TEST(AccessibleNames, MnemonicMarkersOfCaptions) {
    struct Case {
        const char* caption;
        const char* text;
        int underline;
        char letter;
    };
    const Case cases[] = {
        {"&Calculate", "Calculate", 0, 'c'},
        {"A&&B&c", "A&Bc", 3, 'c'},
        {"&&Co", "&Co", -1, 0},
        {"E&xit", "Exit", 1, 'x'},
        {"a&b&C", "abC", 1, 'b'},
        {"Ends&", "Ends&", -1, 0},
        {"", "", -1, 0},
        {"&&&X", "&X", 1, 'x'},
    };
    for (const Case& c : cases) {
        platform::Mnemonic m = platform::parse_mnemonic(c.caption);
        EXPECT_EQ(m.text, c.text) << c.caption;
        EXPECT_EQ(m.underline, c.underline) << c.caption;
        EXPECT_EQ(m.letter, c.letter) << c.caption;
        EXPECT_EQ(platform::mnemonic_of(c.caption), c.letter) << c.caption;
    }
}

// The rule on a live dialog gives the same names as on its template: a
// field takes the nearest static text before it, skipping an empty one and
// a group box, or the first after it when none comes before.
TEST(AccessibleNames, LiveDialogsFollowTheRuleOfTheirTemplate) {
    const char* const script =
        "60 DIALOGEX 0, 0, 100, 100\n"
        "STYLE 0x80C800C0\n"
        "CAPTION \"Fish && Chips\"\n"
        "BEGIN\n"
        "  CONTROL \"\", 11, \"EDIT\", 0x50810080, 0, 0, 10, 8\n"
        "  CONTROL \"&Year:\", -1, \"STATIC\", 0x50020000, 0, 10, 10, 8\n"
        "  CONTROL \"\", 12, \"EDIT\", 0x50810080, 0, 20, 10, 8\n"
        "  CONTROL \"\", -1, \"STATIC\", 0x50020000, 0, 30, 10, 8\n"
        "  CONTROL \"In&puts\", -1, \"BUTTON\", 0x50000007, 0, 40, 10, 8\n"
        "  CONTROL \"\", 13, \"EDIT\", 0x50810080, 0, 50, 10, 8\n"
        "  CONTROL \"A&&B&c\", 21, \"BUTTON\", 0x50010000, 0, 60, 10, 8\n"
        "END\n";
    platform::register_resource_text("names.rc", script);
    const std::vector<std::string> want = {"Fish && Chips", "Year:", "Year:", "Year:", "", "Inputs", "Year:", "A&Bc"};

    std::string why;
    const platform::DialogTemplate* t = platform::find_dialog_template(60, why);
    ASSERT_NE(t, nullptr) << why;
    HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(60), nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    std::vector<std::string> from_template = {platform::accessible_name(*t, -1)}, live = {platform::accessible_name(d)};
    for (size_t k = 0; k < t->controls.size(); ++k) {
        from_template.push_back(platform::accessible_name(*t, int(k)));
        live.push_back(platform::accessible_name(d->controls[k].get()));
    }
    EXPECT_EQ(from_template, want);
    EXPECT_EQ(live, want);
    EXPECT_EQ(platform::labelling_control(GetDlgItem(d, 12)), d->controls[1].get());
    EXPECT_EQ(platform::labelling_control(GetDlgItem(d, 21)), GetDlgItem(d, 21));
    platform::destroy_dialog(d);
}

}  // namespace
