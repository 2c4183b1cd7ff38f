// What screen readers are told of every control: the names of every template
// of the suite against the golden table beside the layouts, and the naming
// rule itself on small layouts, live dialogs and captions.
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

// The rule on small layouts, in dialog units (E an edit field, S a static,
// B a push button, G a group box; a static left-aligned unless given), in
// template order. Each case gives the name of every control.
struct Placed {
    char kind;
    int x, y, w, h;
    const char* text;
    uint32_t style = 0;
};
constexpr uint32_t ss_center = 0x1, ss_right = 0x2;
struct LayoutCase {
    const char* what;
    std::vector<Placed> controls;
    std::vector<const char*> names;
};

platform::LayoutControl layout_control(const Placed& p) {
    using K = platform::LayoutKind;
    K kind = p.kind == 'E' ? K::edit : p.kind == 'S' ? K::static_text : p.kind == 'G' ? K::group_box : K::other;
    return {kind, p.x, p.y, p.w, p.h, p.text, p.style};
}

TEST(AccessibleNames, FieldsAreNamedAsTheLayoutReads) {
    const LayoutCase cases[] = {
        {"label left on its row", {{'S', 10, 12, 30, 8, "&Day:"}, {'E', 45, 10, 25, 13, ""}}, {"Day:", "Day:"}},
        {"labels after their fields in template order, two columns",
         {{'E', 78, 98, 25, 13, ""},
          {'S', 41, 100, 30, 8, "Day (dd):"},
          {'E', 170, 98, 25, 13, ""},
          {'S', 111, 100, 40, 8, "Month (mm):"}},
         {"Day (dd):", "Day (dd):", "Month (mm):", "Month (mm):"}},
        {"units right of fields on a row, none a caption",
         {{'S', 21, 193, 13, 8, "RA:"},
          {'E', 42, 191, 25, 13, ""},
          {'S', 69, 193, 6, 8, "H"},
          {'E', 78, 191, 25, 13, ""},
          {'S', 107, 193, 12, 8, "Min"},
          {'E', 126, 191, 25, 13, ""},
          {'S', 156, 193, 14, 8, "Sec"}},
         {"RA:", "RA: H", "H", "RA: Min", "Min", "RA: Sec", "Sec"}},
        {"a unit before its field, the caption above",
         {{'S', 48, 105, 70, 8, "Result:"}, {'E', 30, 120, 60, 14, ""}, {'S', 20, 123, 9, 8, "F/"}},
         {"Result:", "Result: F/", "F/"}},
        {"a caption of two lines above its field, a unit after it",
         {{'S', 28, 70, 70, 8, "Your telescope can"},
          {'S', 18, 80, 100, 8, "see lunar objects down to:"},
          {'E', 30, 100, 60, 14, ""},
          {'S', 91, 103, 10, 8, "KM"}},
         {"Your telescope can", "see lunar objects down to:", "Your telescope can see lunar objects down to: KM",
          "KM"}},
        {"a caption of two statics on a row",
         {{'S', 10, 12, 32, 8, "Distance"}, {'S', 44, 12, 20, 8, "(km):"}, {'E', 70, 10, 40, 13, ""}},
         {"Distance", "(km):", "Distance (km):"}},
        {"a heading with a colon above the caption stays apart",
         {{'S', 45, 70, 70, 8, "Results:"}, {'S', 8, 80, 120, 8, "Maximum:"}, {'E', 30, 95, 60, 14, ""}},
         {"Results:", "Maximum:", "Maximum:"}},
        {"wide statics above a row of fields: each field its own, by where the text shows",
         {{'S', 13, 10, 100, 8, "Day:"},
          {'E', 10, 25, 20, 14, ""},
          {'S', 40, 10, 100, 8, "Month:"},
          {'E', 40, 25, 20, 14, ""},
          {'S', 82, 10, 100, 8, "Year:"},
          {'E', 70, 25, 40, 14, ""}},
         {"Day:", "Day:", "Month:", "Month:", "Year:", "Year:"}},
        {"a centred and a right-aligned text, above the fields where their texts show",
         {{'E', 90, 25, 30, 14, ""},
          {'S', 0, 10, 60, 8, "Left:", ss_center},
          {'S', 40, 10, 80, 8, "Right:", ss_right},
          {'E', 25, 25, 20, 14, ""}},
         {"Right:", "Left:", "Right:", "Left:"}},
        {"an empty static and the enclosing group box are passed over",
         {{'G', 5, 5, 100, 60, "Inputs"}, {'S', 10, 15, 60, 8, "Year:"}, {'S', 10, 25, 60, 8, ""},
          {'E', 10, 35, 60, 14, ""}},
         {"Inputs", "Year:", "", "Year:"}},
        {"a button between caption and field: the template order decides",
         {{'E', 10, 45, 60, 14, ""}, {'S', 10, 10, 60, 8, "Top:"}, {'B', 10, 25, 60, 14, "&Go"}},
         {"Top:", "Top:", "Go"}},
        {"no label at all", {{'E', 10, 10, 60, 14, ""}, {'B', 10, 30, 60, 14, "OK"}}, {"", "OK"}},
    };
    for (const LayoutCase& c : cases) {
        std::vector<platform::LayoutControl> layout;
        for (const Placed& p : c.controls) layout.push_back(layout_control(p));
        std::vector<std::string> got;
        for (size_t k = 0; k < layout.size(); ++k)
            got.push_back(platform::name_of_parts(layout, platform::name_parts(layout, int(k))));
        EXPECT_EQ(got, std::vector<std::string>(c.names.begin(), c.names.end())) << c.what;
    }
}

// A live dialog is named as its template: the same names, and a field
// labelled by its caption's statics and its unit, in reading order.
TEST(AccessibleNames, LiveDialogsFollowTheRuleOfTheirTemplate) {
    const char* const script =
        "60 DIALOGEX 0, 0, 200, 100\n"
        "STYLE 0x80C800C0\n"
        "CAPTION \"Fish && Chips\"\n"
        "BEGIN\n"
        "  CONTROL \"\", 11, \"EDIT\", 0x50810080, 78, 8, 25, 13\n"
        "  CONTROL \"&Day (dd):\", -1, \"STATIC\", 0x50020000, 41, 10, 30, 8\n"
        "  CONTROL \"Satellite's\", -1, \"STATIC\", 0x50020000, 10, 30, 60, 8\n"
        "  CONTROL \"number:\", -1, \"STATIC\", 0x50020000, 10, 40, 60, 8\n"
        "  CONTROL \"\", 12, \"EDIT\", 0x50810080, 10, 55, 60, 14\n"
        "  CONTROL \"KM\", -1, \"STATIC\", 0x50020000, 72, 58, 10, 8\n"
        "  CONTROL \"A&&B&c\", 21, \"BUTTON\", 0x50010000, 10, 80, 50, 14\n"
        "END\n";
    platform::register_resource_text("names.rc", script);
    const std::vector<std::string> want = {"Fish && Chips", "Day (dd):", "Day (dd):", "Satellite's", "number:",
                                           "Satellite's number: KM", "KM", "A&Bc"};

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
    auto control = [&](size_t k) { return d->controls[k].get(); };
    EXPECT_EQ(platform::labelling_control(GetDlgItem(d, 11)), control(1));
    EXPECT_EQ(platform::labelling_controls(GetDlgItem(d, 12)), (std::vector<HWND>{control(2), control(3), control(5)}));
    EXPECT_EQ(platform::labelling_control(GetDlgItem(d, 21)), GetDlgItem(d, 21));
    platform::destroy_dialog(d);
}

}  // namespace
