// Every dialog template of the tools' resource scripts, as the layer's .rc
// reader parses it, against the layout each dialog must have: caption,
// styles, place and size, and every control in template order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/rc_script.h"
#include "support/source_files.h"

namespace {

// Control kinds, each with the one class and style it always has.
enum Kind : char { L = 'L', E = 'E', B = 'B' };

// One expected label, edit field or button. Rows are matched with the parsed controls by position,
// not by id, because every label has the id -1 and could not be told apart by it.
struct ControlRow {
    int id;
    // Stands in for two expected values: class_of gives the class name and style_of the style
    // word.
    Kind kind;
    // Place and size in dialog units, the place counted from the dialog's own corner.
    int x, y, w, h;
    // Must not be null, because the trace message appends it to a std::string; edit fields have an
    // empty text instead.
    const char* text;
};

// One expected dialog. An id is unique only within its tool: 101 is a different dialog in Cratex2,
// Pupillo2 and Orbitra2, so a row is looked up by tool first and then by id.
struct TemplateRow {
    const char* tool;
    int id;
    const char* caption;
    // Both words are compared whole, so one flag too many or too few fails the test.
    uint32_t style, ex_style;
    int x, y, w, h;
    // In template order, which is also the order in which Tab moves through the fields and
    // buttons. It need not follow the ids: Kalendo2 has 105 before 104.
    std::vector<ControlRow> controls;
};

constexpr uint32_t small_tool = 0x80C000C0;  // popup, caption, modal frame, font
// Extended style that goes with small_tool in every row using it. The start dialog of Orbitra2,
// template 103, is the one row with neither.
constexpr uint32_t tool_window = 0x00000080;

// The rows of one tool must stand in the order of its resource script, because the second test
// compares the id lists in order: Orbitra2 gives 103, 101, 102. Different tools may come in any
// order.
const TemplateRow templates[] = {
    {"Spanzo2", 100, "Max/min magnifications", small_tool, tool_window, 300, 200, 120, 185, {
        {-1, L, 10, 10, 100, 8, "Telescope mirror diameter (mm):"},
        {102, E, 30, 25, 60, 14, ""},
        {106, B, 15, 50, 84, 14, "&Calculate"},
        {-1, L, 45, 70, 70, 8, "Results:"},
        {-1, L, 8, 85, 120, 8, "Maximum feasible magnification:"},
        {103, E, 30, 100, 60, 14, ""},
        {-1, L, 91, 103, 10, 8, "X"},
        {-1, L, 10, 120, 120, 8, "Minimum feasible magnification:"},
        {104, E, 30, 135, 60, 14, ""},
        {-1, L, 91, 138, 10, 8, "X"},
        {105, B, 15, 160, 84, 14, "&Exit calculator"}}},
    {"Cratex2", 101, "Lunar feature resolution", small_tool, tool_window, 300, 200, 120, 150, {
        {-1, L, 20, 10, 100, 8, "Mirror/lens diameter (mm):"},
        {102, E, 30, 25, 60, 14, ""},
        {106, B, 15, 50, 84, 14, "&Calculate"},
        {-1, L, 28, 70, 70, 8, "Your telescope can"},
        {-1, L, 18, 80, 100, 8, "see lunar objects down to:"},
        {104, E, 30, 100, 60, 14, ""},
        {-1, L, 91, 103, 10, 8, "KM"},
        {105, B, 15, 125, 84, 14, "&Exit calculator"}}},
    {"Pupillo2", 101, "Exit pupil", small_tool, tool_window, 300, 200, 120, 175, {
        {-1, L, 12, 10, 100, 8, "Telescope mirror diameter (mm):"},
        {102, E, 30, 25, 60, 14, ""},
        {-1, L, 7, 45, 150, 8, "Magnification of eyepiece/scope:"},
        {103, E, 30, 60, 60, 14, ""},
        {-1, L, 91, 63, 10, 8, "X"},
        {106, B, 15, 85, 84, 14, "&Calculate"},
        {-1, L, 48, 105, 70, 8, "Result:"},
        {104, E, 30, 120, 60, 14, ""},
        {-1, L, 91, 123, 14, 8, "mm"},
        {105, B, 15, 145, 84, 14, "&Exit calculator"}}},
    {"Ratiox2", 100, "F/number", small_tool, tool_window, 300, 200, 120, 175, {
        {-1, L, 15, 10, 100, 8, "Telescope focal length (mm):"},
        {102, E, 30, 25, 60, 14, ""},
        {-1, L, 27, 45, 100, 8, "Mirror diameter (mm):"},
        {103, E, 30, 60, 60, 14, ""},
        {106, B, 15, 85, 84, 14, "&Calculate"},
        {-1, L, 48, 105, 70, 8, "Result:"},
        {104, E, 30, 120, 60, 14, ""},
        {-1, L, 20, 123, 9, 8, "F/"},
        {105, B, 15, 145, 84, 14, "&Exit calculator"}}},
    {"Skypatch2", 101, "True field of view", small_tool, tool_window, 300, 200, 120, 175, {
        {-1, L, 20, 10, 100, 8, "Apparent field of view (\xB0):"},  // degree sign, code page 1252
        {102, E, 30, 25, 60, 14, ""},
        {-1, L, 37, 45, 100, 8, "Magnification:"},
        {103, E, 30, 60, 60, 14, ""},
        {106, B, 15, 85, 84, 14, "&Calculate"},
        {-1, L, 32, 105, 70, 8, "True field of view:"},
        {104, E, 30, 120, 60, 14, ""},
        {-1, L, 91, 123, 10, 8, "\xB0"},
        {105, B, 15, 145, 84, 14, "&Exit calculator"}}},
    {"Photra2", 101, "Light grasp", small_tool, tool_window, 300, 200, 120, 150, {
        {-1, L, 10, 10, 110, 8, "Telescope mirror diameter (mm):"},
        {102, E, 30, 25, 60, 14, ""},
        {105, B, 15, 50, 84, 14, "&Calculate"},
        {-1, L, 25, 75, 100, 8, "Light gathering power:"},
        {103, E, 30, 95, 60, 14, ""},
        {104, B, 15, 122, 84, 14, "&Exit calculator"}}},
    {"Twinnar2", 101, "Double splitting magnification", small_tool, tool_window, 300, 200, 120, 150, {
        {-1, L, 3, 10, 125, 8, "Angular separation of stars (arcsec):"},
        {102, E, 30, 25, 60, 14, ""},
        {105, B, 15, 50, 84, 14, "&Calculate"},
        {-1, L, 5, 75, 125, 8, "Magnification required to split stars:"},
        {103, E, 30, 95, 60, 14, ""},
        {-1, L, 91, 98, 30, 8, "X"},
        {104, B, 15, 122, 84, 14, "&Exit calculator"}}},
    {"Resolva2", 101, "Dawes limit", small_tool, tool_window, 300, 200, 120, 150, {
        {-1, L, 11, 10, 110, 8, "Telescope mirror diameter (mm):"},
        {102, E, 30, 25, 60, 14, ""},
        {105, B, 15, 50, 84, 14, "&Calculate"},
        {-1, L, 18, 75, 100, 8, "Maximum resolving power:"},
        {103, E, 30, 95, 60, 14, ""},
        {-1, L, 91, 98, 30, 8, "arcsec"},
        {104, B, 15, 122, 84, 14, "&Exit calculator"}}},
    {"Lumvex2", 101, "Absolute magnitude", small_tool, tool_window, 300, 200, 120, 175, {
        {-1, L, 27, 10, 100, 8, "Apparent magnitude:"},
        {102, E, 30, 25, 60, 14, ""},
        {-1, L, 30, 45, 100, 8, "Distance (parsecs):"},
        {103, E, 30, 60, 60, 14, ""},
        {106, B, 15, 85, 84, 14, "&Calculate"},
        {-1, L, 29, 105, 70, 8, "Absolute magnitude:"},
        {104, E, 30, 120, 60, 14, ""},
        {105, B, 15, 145, 84, 14, "&Exit calculator"}}},
    {"Dimrin2", 100, "Limiting magnitude", small_tool, tool_window, 300, 200, 120, 175, {
        {-1, L, 10, 10, 100, 8, "Telescope mirror diameter (mm):"},
        {101, E, 30, 25, 60, 14, ""},
        {-1, L, 16, 45, 100, 8, "Location limiting magnitude:"},
        {102, E, 30, 60, 60, 14, ""},
        {105, B, 15, 85, 84, 14, "&Calculate"},
        {-1, L, 18, 105, 100, 8, "Limiting magnitude (approx):"},
        {103, E, 30, 120, 60, 14, ""},
        {104, B, 15, 145, 84, 14, "&Exit calculator"}}},
    {"Kalendo2", 100, "Date converter", small_tool, tool_window, 300, 200, 120, 205, {
        {-1, L, 13, 10, 100, 8, "Day:"},
        {101, E, 10, 25, 20, 14, ""},
        {-1, L, 40, 10, 100, 8, "Month:"},
        {102, E, 40, 25, 20, 14, ""},
        {-1, L, 82, 10, 100, 8, "Year:"},
        {103, E, 70, 25, 40, 14, ""},
        {107, B, 17, 50, 84, 14, "&Calculate"},
        {-1, L, 20, 75, 90, 8, "Julian Day Number (at 0h):"},
        {105, E, 30, 90, 60, 14, ""},
        {-1, L, 40, 107, 40, 14, "Day of year:"},
        {104, E, 30, 120, 60, 14, ""},
        {-1, L, 20, 140, 90, 14, "Modified Julian Day (at 0h):"},
        {108, E, 30, 155, 60, 14, ""},
        {106, B, 15, 180, 84, 14, "&Exit calculator"}}},
    {"Orbitra2", 103, "Orbital period", 0x80C808C0, 0, 200, 150, 98, 110, {
        {-1, L, 28, 5, 90, 8, "Orbital period"},
        {107, B, 7, 20, 84, 14, "&Calculate period"},
        {106, B, 7, 40, 84, 14, "&Object masses"},
        {105, B, 7, 90, 84, 14, "&Close calculator"}}},
    {"Orbitra2", 101, "Orbital period", small_tool, tool_window, 0, 0, 150, 155, {
        {-1, L, 7, 10, 70, 8, "Parent mass (kg):"},
        {108, E, 80, 7, 60, 14, ""},
        {-1, L, 7, 25, 70, 8, "Semi major axis (km):"},
        {109, E, 80, 22, 60, 14, ""},
        {114, B, 32, 40, 84, 14, "&Calculate period"},
        {-1, L, 7, 65, 70, 8, "Result (minutes):"},
        {110, E, 80, 62, 60, 14, ""},
        {-1, L, 7, 80, 70, 8, "Result (hours):"},
        {111, E, 80, 77, 60, 14, ""},
        {-1, L, 7, 95, 70, 8, "Result (days):"},
        {112, E, 80, 92, 60, 14, ""},
        {-1, L, 7, 110, 70, 8, "Result (years):"},
        {113, E, 80, 107, 60, 14, ""},
        {104, B, 32, 130, 84, 14, "&Exit calculator"}}},
    // Name, a run of blanks, the mass in kilograms as mantissa e exponent.
    {"Orbitra2", 102, "Object masses", small_tool, tool_window, 0, 0, 110, 165, {
        {-1, L, 7, 10, 160, 8, "Body                  Mass (kg)"},
        {-1, L, 7, 30, 160, 8, "Sun                    1.99e30"},
        {-1, L, 7, 40, 160, 8, "Mercury             3.30e23"},
        {-1, L, 7, 50, 160, 8, "Venus                4.87e24"},
        {-1, L, 7, 60, 160, 8, "Earth                  5.97e24"},
        {-1, L, 7, 70, 160, 8, "Moon                 7.35e22"},
        {-1, L, 7, 80, 160, 8, "Mars                   6.42e23"},
        {-1, L, 7, 90, 160, 8, "Jupiter                1.90e27"},
        {-1, L, 7, 100, 160, 8, "Saturn                5.68e26"},
        {-1, L, 7, 110, 160, 8, "Uranus               8.68e25"},
        {-1, L, 7, 120, 160, 8, "Neptune             1.02e26"},
        {-1, L, 7, 130, 160, 8, "Pluto                   1.30e22"},
        {115, B, 11, 145, 84, 14, "&Close"}}},
};

// Drives the second test, while the first one walks the templates table. A new tool needs an entry
// here as well as its rows above, or its manifest and its list of template ids go unchecked.
// Zoomet2 is absent because its manifest is the one the others are compared with.
const char* const tools[] = {"Spanzo2", "Ratiox2", "Pupillo2", "Skypatch2", "Photra2", "Twinnar2",
                             "Resolva2", "Cratex2", "Lumvex2", "Dimrin2", "Kalendo2", "Orbitra2"};

// Builds the path from the tool's name used twice: "Photra2" with ".manifest" reads
// calculators/Photra2/Photra2.manifest.
std::string tool_file(const std::string& tool, const std::string& suffix) {
    return source_text("calculators/" + tool + "/" + tool + suffix);
}

// Whatever is neither L nor E counts as a button, so a new Kind needs its own branch here and in
// style_of.
const char* class_of(Kind kind) { return kind == L ? "STATIC" : kind == E ? "EDIT" : "BUTTON"; }

// The full style word expected of a control, including what the script leaves to the defaults of
// its control statement.
uint32_t style_of(Kind kind) {
    return kind == L ? 0x50020000u : kind == E ? 0x50810080u : 0x50010000u;
}

// Parses the script anew on each call and returns it by value, so the caller must keep the result
// for as long as it points into it.
platform::ResourceScript tool_script(const std::string& tool) {
    return parsed_script("calculators/" + tool + "/" + tool + ".rc");
}

// Goes from the table to the scripts: each row must be found and agree in every field. Templates
// that a script has beyond the table are noticed only by the next test.
TEST(Templates, EveryTemplateHasItsLayout) {
    for (const TemplateRow& want : templates) {
        SCOPED_TRACE(std::string(want.tool) + " template " + std::to_string(want.id));
        // Kept in a local variable because got points into its dialogs.
        platform::ResourceScript script = tool_script(want.tool);
        // The search does not stop at the first match, so of two templates with the same id the
        // last is compared. The repeated id itself shows up in the next test, as an extra entry in
        // the list.
        const platform::DialogTemplate* got = nullptr;
        for (const platform::DialogTemplate& d : script.dialogs)
            if (d.id == want.id) got = &d;
        // An ASSERT, since got is dereferenced from here on. It leaves the whole test, so later
        // rows are not compared in that run.
        ASSERT_NE(got, nullptr);

        EXPECT_EQ(got->caption, want.caption);
        EXPECT_EQ(got->style, want.style);
        EXPECT_EQ(got->ex_style, want.ex_style);
        // Gathered into vectors so that a failure prints both rectangles complete rather than one
        // differing number.
        EXPECT_EQ((std::vector<int>{got->x, got->y, got->width, got->height}),
                  (std::vector<int>{want.x, want.y, want.w, want.h}));
        // Language, code page and font are the same for all templates and are therefore written
        // here instead of in the table.
        EXPECT_EQ(got->language, 9);
        EXPECT_EQ(got->sublanguage, 1);
        EXPECT_EQ(got->code_page, 1252);
        EXPECT_EQ(got->font_face, "MS Sans Serif");
        // In the order size, weight, italic, character set.
        EXPECT_EQ((std::vector<int>{got->font_size, got->font_weight, got->font_italic,
                                    got->font_charset}),
                  (std::vector<int>{8, 0, 0, 1}));

        // Must stop the test on a difference: the loop runs to the table's count and would read
        // past the end of a shorter parsed list.
        ASSERT_EQ(got->controls.size(), want.controls.size());
        for (size_t k = 0; k < want.controls.size(); ++k) {
            const ControlRow& w = want.controls[k];
            const platform::ControlTemplate& c = got->controls[k];
            // Adds to the outer trace, so a failure names tool, template and control, for instance
            // "Spanzo2 template 100" with control 2 "&Calculate". The index counts from 0.
            SCOPED_TRACE("control " + std::to_string(k) + " \"" + w.text + "\"");
            // Labels must come back as -1; the same id read as an unsigned 16-bit value, 65535,
            // would fail.
            EXPECT_EQ(c.id, w.id);
            EXPECT_EQ(c.class_name, class_of(w.kind));
            EXPECT_EQ(c.style, style_of(w.kind));
            EXPECT_EQ((std::vector<int>{c.x, c.y, c.width, c.height}),
                      (std::vector<int>{w.x, w.y, w.w, w.h}));
            // Compared as raw text: the ampersand marking the Alt key stays in, and the degree
            // sign must be the single byte B0, not its two-byte UTF-8 form.
            EXPECT_EQ(c.text, w.text);
            // No control has an extended style or a help id, so the table has no columns for them.
            EXPECT_EQ(c.ex_style, 0u);
            EXPECT_EQ(c.help_id, 0u);
        }
    }
}

// No script holds a template beyond those above, and each names its own
// manifest, which asks for nothing but the invoker's execution level.
TEST(Templates, EachToolHasOnlyItsTemplatesAndTheCommonManifest) {
    // The reference text that every tool's manifest must repeat exactly.
    const std::string common = source_text("calculators/Zoomet2/Zoomet2.manifest");
    // Checks the reference itself first. As the others must equal it, this one search settles the
    // execution level for all of them. It looks for the literal text, so another spacing or
    // attribute order fails too.
    ASSERT_NE(common.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        platform::ResourceScript script = tool_script(tool);
        // Ids from the table and ids from the script, each in its own order. Comparing the lists
        // finds a missing, extra, repeated or displaced template.
        std::vector<int> want, got;
        // Both names are C strings; without the std::string the comparison would be between
        // pointers.
        for (const TemplateRow& t : templates)
            if (std::string(t.tool) == tool) want.push_back(t.id);
        for (const platform::DialogTemplate& d : script.dialogs) got.push_back(d.id);
        EXPECT_EQ(got, want);
        // The script names the manifest without a directory, as in "Ratiox2.manifest".
        EXPECT_EQ(script.manifest_file, std::string(tool) + ".manifest");
        EXPECT_EQ(tool_file(tool, ".manifest"), common);
    }
}

}  // namespace
