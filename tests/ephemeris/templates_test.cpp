// The two dialogs' templates: the dialog line of the .rc script, and every
// control as the headless dump shows it.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/rc_script.h"
#include "support/source_files.h"
#include "support/headless_run.h"

namespace {

// Control kinds: class and style.
struct Kind {
    // Key that a Row's kind refers to; the letters are unique, so each names one entry.
    char letter;
    const char* class_name;
    // Compared as text, so the "0x" prefix, the eight digits and their case must be as the dump
    // prints them.
    const char* style;
};
// All six share 0x50000000, child and visible. The edit field, for example, adds 0x00800000 for a
// border, 0x00010000 for a tab stop and 0x80 for horizontal auto-scroll.
constexpr Kind kinds[] = {
    {'g', "BUTTON", "0x50000007"},  // group box
    {'p', "BUTTON", "0x50010000"},  // push button
    {'d', "BUTTON", "0x50010001"},  // default push button
    {'c', "BUTTON", "0x50010300"},  // push button, centred text
    {'s', "STATIC", "0x50020000"},  // label
    {'e', "EDIT", "0x50810080"},    // edit field
};

// One expected control. A row's place in its table counts as much as its values, because the rows
// become dump lines in the same order.
struct Row {
    // -1 stands for a control without an id of its own; many rows share it, so only position tells
    // them apart.
    int id;
    char kind;
    const char* text;  // as the transcript shows it, UTF-8
    int x, y, w, h;
};

// Taking the array by reference lets the compiler supply the row count, so both tables work
// without a separate size or an end marker.
template <size_t n>
std::string dump_of(const Row (&rows)[n]) {
    std::string lines;
    for (const Row& r : rows) {
        const Kind* k = nullptr;
        // Every row's letter must occur in kinds, since k is dereferenced right after this search.
        for (const Kind& c : kinds) if (c.letter == r.kind) k = &c;
        // The row {109, 'p', "Mercury (1)", 20, 20, 50, 14} becomes: control 109 BUTTON 20 20 50
        // 14 0x50010000 "Mercury (1)". The text goes in unescaped, so a row must already hold it
        // in transcript form.
        lines += "control " + std::to_string(r.id) + " " + k->class_name + " " + std::to_string(r.x) + " " +
                 std::to_string(r.y) + " " + std::to_string(r.w) + " " + std::to_string(r.h) + " " + k->style +
                 " \"" + r.text + "\"\n";
    }
    return lines;
}

// Kept in dump order, not sorted by id or place. Button 110 is the only default push button, which
// is why Enter in a date field selects Venus. The 52 rows are also counted in wandrel_test.cpp, so
// adding or removing a control means changing that number too.
const Row wandrel_rows[] = {
    {-1, 'g', "Planets", 11, 7, 192, 77},         {109, 'p', "Mercury (1)", 20, 20, 50, 14},
    {110, 'd', "Venus (2)", 80, 20, 50, 14},      {111, 'p', "Mars (3)", 140, 20, 50, 14},
    {112, 'p', "Jupiter (4)", 20, 41, 50, 14},    {113, 'p', "Saturn (5)", 80, 41, 50, 14},
    {114, 'p', "Uranus (6)", 140, 41, 50, 14},    {115, 'p', "Neptune (7)", 20, 62, 50, 14},
    {-1, 's', "Currently selected:", 78, 65, 59, 8}, {126, 'e', "", 140, 63, 55, 13},
    {-1, 'g', "Inputs", 12, 88, 191, 63},         {101, 'e', "", 78, 98, 25, 13},
    {-1, 's', "Day (dd):", 41, 100, 30, 8},       {102, 'e', "", 170, 98, 25, 13},
    {-1, 's', "Month (mm):", 111, 100, 40, 8},    {103, 'e', "", 78, 115, 25, 13},
    {-1, 's', "Year (a.d.) (yyyy):", 18, 117, 55, 8}, {106, 'e', "", 170, 115, 25, 13},
    {-1, 's', "Hour (UT) (hh):", 111, 117, 48, 8}, {107, 'e', "", 78, 132, 25, 13},
    {-1, 's', "Minute (UT) (mm):", 17, 134, 57, 8}, {108, 'e', "", 170, 132, 25, 13},
    {-1, 's', "Second (UT) (ss):", 111, 134, 56, 8}, {105, 'c', "Calculate", 125, 156, 63, 19},
    {127, 'c', "Set time to now", 28, 156, 63, 19}, {-1, 'g', "Outputs", 11, 179, 192, 111},
    {-1, 's', "RA:", 21, 193, 13, 8},             {116, 'e', "", 42, 191, 25, 13},
    {-1, 's', "H", 69, 193, 6, 8},                {117, 'e', "", 78, 191, 25, 13},
    {-1, 's', "Min", 107, 193, 12, 8},            {118, 'e', "", 126, 191, 25, 13},
    {-1, 's', "Sec", 156, 193, 14, 8},            {-1, 's', "''", 156, 211, 4, 8},
    {121, 'e', "", 126, 209, 25, 13},             {-1, 's', "'", 107, 211, 2, 8},
    {120, 'e', "", 78, 209, 25, 13},              {-1, 's', "\u00b0", 69, 210, 8, 8},
    {119, 'e', "", 42, 209, 25, 13},              {-1, 's', "Dec:", 21, 211, 16, 8},
    {-1, 's', "Apparent diameter:", 21, 230, 60, 8}, {-1, 's', "''", 117, 231, 8, 8},
    {122, 'e', "", 87, 228, 25, 13},              {-1, 's', "Solar elongation:", 21, 250, 54, 8},
    {124, 'e', "", 87, 248, 25, 13},              {-1, 's', "\u00b0", 117, 251, 4, 8},
    {-1, 's', "Phase:", 21, 270, 23, 8},          {123, 'e', "", 50, 268, 25, 13},
    {-1, 's', "%", 80, 271, 6, 8},                {-1, 's', "Magnitude:", 117, 270, 36, 8},
    {125, 'e', "", 157, 268, 25, 13},             {104, 'c', "Exit Calculator", 78, 298, 63, 19},
};

// Ids don't follow the layout here: the minute field is 1021 and the second field 1015. No row has
// kind 'd', so this dialog has no default push button.
const Row moon_rows[] = {
    {1010, 'e', "", 75, 18, 25, 14},              {-1, 's', "Year (yyyy):", 11, 20, 37, 8},
    {1011, 'e', "", 169, 18, 25, 14},             {-1, 's', "Month (mm):", 108, 20, 40, 8},
    {1012, 'e', "", 75, 35, 25, 14},              {-1, 's', "Day (dd):", 11, 37, 30, 8},
    {-1, 's', "Hour (UT) (hh):", 108, 37, 48, 8}, {1013, 'e', "", 169, 35, 25, 14},
    {-1, 'g', "Inputs", 6, 5, 197, 70},           {1021, 'e', "", 75, 52, 25, 14},
    {-1, 's', "Minute (UT) (mm):", 11, 54, 57, 8}, {-1, 's', "Second (UT) (ss):", 108, 54, 56, 8},
    {1015, 'e', "", 169, 52, 25, 14},             {1016, 'c', "Calculate", 135, 82, 56, 23},
    {1034, 'c', "Set time to now", 20, 82, 56, 23}, {-1, 'g', "Outputs", 6, 108, 197, 77},
    {-1, 's', "Illumination:", 14, 123, 38, 8},   {1018, 'e', "", 55, 121, 25, 14},
    {-1, 's', "%", 83, 124, 6, 8},                {-1, 's', "Distance:", 106, 123, 31, 8},
    {1020, 'e', "", 139, 121, 42, 14},            {-1, 's', "KM", 183, 124, 12, 8},
    {-1, 's', "RA:", 27, 144, 13, 8},             {1023, 'e', "", 55, 141, 25, 14},
    {-1, 's', "H", 83, 144, 6, 8},                {1025, 'e', "", 96, 141, 25, 14},
    {-1, 's', "Min", 124, 144, 12, 8},            {1032, 'e', "", 141, 141, 25, 14},
    {-1, 's', "Sec", 169, 144, 14, 8},            {-1, 's', "''", 169, 165, 4, 8},
    {1033, 'e', "", 141, 162, 25, 14},            {-1, 's', "'", 124, 165, 2, 8},
    {1031, 'e', "", 96, 162, 25, 14},             {-1, 's', "\u00b0", 83, 165, 4, 8},
    {1030, 'e', "", 55, 162, 25, 14},             {-1, 's', "Dec:", 26, 165, 16, 8},
    {1035, 'c', "Exit calculator", 80, 193, 56, 23},
};

// Each whole transcript is compared as one string, so an extra, missing or reordered control fails
// as surely as a wrong value. Nothing is typed before the dump, so the empty edit texts are the
// opening state.
TEST(Templates, ControlsAsDumped) {
    EXPECT_EQ(run_program("Calculators/Wandrel", "dump\n").out,
              "dialog 100 \"Ephemeris calculator\"\n" + dump_of(wandrel_rows) + "end 100 0\nexit 0\n");
    EXPECT_EQ(run_program("Calculators/Moon", "dump\n").out,
              "dialog 101 \"Moon data\"\n" + dump_of(moon_rows) + "end 101 0\nexit 0\n");
}

// Covers what a dump line doesn't carry: the dialog's position, size, style, font, language and
// manifest.
TEST(Templates, DialogsAsScripted) {
    const struct {
        const char* rc;
        int id, x, y, width, height;
        // The two styles differ in two bits: Wandrel's has 0x80000000, a popup window, and 0x1, a
        // position in screen coordinates; the Moon's has neither. Both have the caption, system
        // menu, modal frame and centring bits.
        uint32_t style;
        const char* caption;
        const char* manifest;
    } cases[] = {
        {"ephemeris/Wandrel/Wandrel.rc", 100, 300, 200, 215, 325, 0x90C808C1, "Ephemeris calculator", "Wandrel.manifest"},
        {"moon/Moon/Moon.rc", 101, 0, 0, 209, 224, 0x10C808C0, "Moon data", "Moon.manifest"},
    };
    for (const auto& c : cases) {
        platform::ResourceScript script = parsed_script(c.rc);
        // Must stop the test here, because the next line takes element 0. It leaves the whole
        // test, so later cases are not checked either.
        ASSERT_EQ(script.dialogs.size(), 1u) << c.rc;
        const platform::DialogTemplate& d = script.dialogs[0];
        EXPECT_EQ(d.id, c.id) << c.rc;
        EXPECT_EQ(d.x, c.x) << c.rc;
        EXPECT_EQ(d.y, c.y) << c.rc;
        EXPECT_EQ(d.width, c.width) << c.rc;
        EXPECT_EQ(d.height, c.height) << c.rc;
        EXPECT_EQ(d.style, c.style) << c.rc;
        EXPECT_EQ(d.ex_style, 0u) << c.rc;
        EXPECT_EQ(d.caption, c.caption) << c.rc;
        // Language 9 with sublanguage 1 is US English.
        EXPECT_EQ(d.language, 9) << c.rc;
        EXPECT_EQ(d.sublanguage, 1) << c.rc;
        // In this code page the degree sign is the single byte 0xB0, whereas the rows above hold
        // it as UTF-8.
        EXPECT_EQ(d.code_page, 1252) << c.rc;
        EXPECT_EQ(d.font_size, 8) << c.rc;
        EXPECT_EQ(d.font_face, "MS Sans Serif") << c.rc;
        // Weight 0 leaves the choice to the system, and charset 1 below is the default character
        // set.
        EXPECT_EQ(d.font_weight, 0) << c.rc;
        EXPECT_EQ(d.font_italic, 0) << c.rc;
        EXPECT_EQ(d.font_charset, 1) << c.rc;
        EXPECT_EQ(script.manifest_file, c.manifest) << c.rc;
        // Extended styles and help ids are absent from the dump, so they are checked here. An
        // empty control list would pass this loop; the dump test is what pins the number of
        // controls.
        for (const platform::ControlTemplate& control : d.controls) {
            EXPECT_EQ(control.ex_style, 0u) << c.rc << " " << control.id;
            EXPECT_EQ(control.help_id, 0u) << c.rc << " " << control.id;
        }
    }
}

}  // namespace
