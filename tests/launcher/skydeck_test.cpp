// Skydeck driven headless: which file each button opens, the About box, the
// close step before the max/min tool, and commands that must do nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/rc_script.h"
#include "support/source_files.h"
#include "support/headless_run.h"

namespace {

using Lines = std::vector<std::string>;

const char* const main_shown = "dialog 100 \"Orrerix V2\"";
const char* const main_ended = "end 100 0";

// The transcript of a headless run of the launcher; the script ends without
// closing anything, so the run's own end closes what is still open.
Lines skydeck(const std::string& script) {
    ToolRun run = run_program("Skydeck", script);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_code, 0);
    return lines_of(run.out);
}

struct Launch {
    int id;
    const char* file;  // as the transcript escapes it
};

constexpr Launch launches[] = {
    {101, "Calculators\\\\Zoomet2.exe"},   {102, "Calculators\\\\Spanzo2.exe"},
    {103, "Calculators\\\\Ratiox2.exe"},   {104, "Calculators\\\\Dimrin2.exe"},
    {105, "Calculators\\\\Skypatch2.exe"}, {106, "Calculators\\\\Resolva2.exe"},
    {107, "Calculators\\\\Pupillo2.exe"},  {108, "Calculators\\\\Photra2.exe"},
    {109, "Calculators\\\\Cratex2.exe"},   {110, "Calculators\\\\Lumvex2.exe"},
    {112, "Calculators\\\\Twinnar2.exe"},  {113, "Calculators\\\\Orbitra2.exe"},
    {114, "Calculators\\\\Kalendo2.exe"},  {115, "Calculators\\\\Horizal2.exe"},
    {116, "Calculators\\\\Coronet2.exe"},  {117, "Calculators\\\\Orbiview2.exe"},
    {118, "Calculators\\\\Ovalcast2.exe"}, {122, "Calculators\\\\Wandrel.exe"},
    {124, "Calculators\\\\Moon.exe"},
};

TEST(Skydeck, EachButtonOpensItsToolAndTheLauncherStaysOpen) {
    for (const Launch& l : launches) {
        SCOPED_TRACE("button " + std::to_string(l.id));
        Lines expected = {main_shown};
        // The max/min tool first asks a window "Zoomet2.exe" to close; with
        // none there the message goes nowhere.
        if (l.id == 102) expected.push_back("post WM_CLOSE \"\"");
        expected.push_back(std::string("shell open \"") + l.file + "\"");
        expected.push_back(main_ended);
        expected.push_back("exit 0");
        EXPECT_EQ(skydeck("click " + std::to_string(l.id) + "\nclick 111\n"), expected);
    }
}

struct Case {
    const char* name;
    const char* script;
    Lines transcript;  // after the main window's dialog line
};

const Case cases[] = {
    {"Close program ends with 0", "click 111\n", {main_ended, "exit 0"}},
    {"the close box ends with 0", "close\n", {main_ended, "exit 0"}},
    {"Esc does nothing in the main window", "key Esc\ncommand 2\nclick 111\n",
     {main_ended, "exit 0"}},
    {"ids outside the table do nothing", "command 0\ncommand 1\ncommand 100\ncommand 120\n"
     "command 125\ncommand 1000\nclick 111\n", {main_ended, "exit 0"}},
    {"About opens over the main window and OK ends it", "click 119\nclick 121\nclick 111\n",
     {"dialog 120 \"About\"", "end 120 0", main_ended, "exit 0"}},
    {"Documentation opens the guide and leaves About open",
     "click 119\nclick 123\nclick 123\ntext 121\nclick 121\nclick 111\n",
     {"dialog 120 \"About\"", "shell open \"DocumentationV2.txt\"",
      "shell open \"DocumentationV2.txt\"", "text 121 OK", "end 120 0", main_ended, "exit 0"}},
    {"Esc and stray ids do nothing in About",
     "click 119\nkey Esc\ncommand 120\ncommand 100\ntext 123\nclick 121\nclick 111\n",
     {"dialog 120 \"About\"", "text 123 Documentation", "end 120 0", main_ended, "exit 0"}},
    {"a close request ends About only", "click 119\nclose\ntext 119\nclick 111\n",
     {"dialog 120 \"About\"", "end 120 0", "text 119 &About", main_ended, "exit 0"}},
    {"the table's commands work from About too", "click 119\ncommand 101\ncommand 111\nclick 111\n",
     {"dialog 120 \"About\"", "shell open \"Calculators\\\\Zoomet2.exe\"", "end 120 0", main_ended,
      "exit 0"}},
    {"Max/Min closes a window Zoomet2.exe in any case and still launches",
     "window zoomet2.EXE\nclick 102\nclick 102\nclick 111\n",
     {"post WM_CLOSE \"zoomet2.EXE\"", "shell open \"Calculators\\\\Spanzo2.exe\"",
      // that window is gone now, so the second press only launches
      "post WM_CLOSE \"\"", "shell open \"Calculators\\\\Spanzo2.exe\"", main_ended, "exit 0"}},
    {"Max/Min leaves the magnification tool's own window alone",
     "window Magnification\nwindow Zoomet2\nclick 102\nclick 111\n",
     {"post WM_CLOSE \"\"", "shell open \"Calculators\\\\Spanzo2.exe\"", main_ended, "exit 0"}},
    {"the arrow keys move the focus within a group of buttons, wrapping",
     "key Left\nkey Enter\nkey Right\nkey Right\nkey Enter\nfocus 118\nkey Down\nkey Enter\n"
     "focus 119\nkey Up\nkey Enter\n",
     {"shell open \"Calculators\\\\Moon.exe\"", "post WM_CLOSE \"\"",
      "shell open \"Calculators\\\\Spanzo2.exe\"", "shell open \"Calculators\\\\Coronet2.exe\"", main_ended,
      "exit 0"}},
    {"a second press launches a second instance", "click 101\nclick 101\nclick 111\n",
     {"shell open \"Calculators\\\\Zoomet2.exe\"", "shell open \"Calculators\\\\Zoomet2.exe\"",
      main_ended, "exit 0"}},
};

TEST(Skydeck, ScriptsGiveTheirTranscripts) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines expected = {main_shown};
        expected.insert(expected.end(), c.transcript.begin(), c.transcript.end());
        EXPECT_EQ(skydeck(c.script), expected);
    }
}

// The templates as the platform layer reads them from the script that is
// built into the program (and that windres compiles for Windows).
struct ControlRow {
    int id;
    const char* class_name;
    unsigned style;
    int x, y, w, h;
    const char* text;
};

constexpr unsigned button = 0x50010000, label = 0x50020000, group = 0x50000007;

const ControlRow main_controls[] = {
    {101, "BUTTON", button, 12, 20, 84, 16, "&Magnification"},
    {102, "BUTTON", button, 103, 20, 84, 16, "&Max/Min Magnifications"},
    {103, "BUTTON", button, 194, 20, 84, 16, "&F/Number"},
    {104, "BUTTON", button, 12, 40, 84, 16, "&Limiting Magnitude"},
    {105, "BUTTON", button, 103, 40, 84, 16, "&True field of view"},
    {106, "BUTTON", button, 194, 40, 84, 16, "&Dawes Limit"},
    {107, "BUTTON", button, 12, 60, 84, 16, "&Exit pupil"},
    {108, "BUTTON", button, 103, 60, 84, 16, "&Light grasp"},
    {109, "BUTTON", button, 194, 60, 84, 16, "&Lunar feature resolution"},
    {110, "BUTTON", button, 12, 80, 84, 16, "&Absolute Magnitude"},
    {112, "BUTTON", button, 103, 80, 84, 16, "&Star split magnification"},
    {113, "BUTTON", button, 194, 80, 84, 16, "&Orbital period"},
    {114, "BUTTON", button, 12, 100, 84, 16, "&Date converter"},
    {115, "BUTTON", button, 103, 100, 84, 16, "&Daily solar data"},
    {122, "BUTTON", button, 194, 100, 84, 16, "&Planet Ephemerides"},
    {124, "BUTTON", button, 103, 120, 84, 16, "&Moon Ephemeris"},
    {-1, "STATIC", label, 82, 167, 131, 8, "Please be patient as the data downloads."},
    {116, "BUTTON", button, 12, 183, 84, 16, "&Live solar images"},
    {117, "BUTTON", button, 103, 183, 84, 16, "&Live satellites"},
    {118, "BUTTON", button, 194, 183, 84, 16, "&Auroral ovals"},
    {-1, "STATIC", label, 12, 238, 70, 8, "By Tovanel"},
    {-1, "STATIC", label, 105, 241, 82, 8, "******************************"},
    {-1, "STATIC", label, 215, 238, 58, 8, ""},
    {119, "BUTTON", button, 103, 216, 84, 16, "&About"},
    {111, "BUTTON", button, 103, 257, 84, 16, "&Close program"},
    {-1, "BUTTON", group, 5, 6, 280, 140, "Calculators available"},
    {-1, "BUTTON", group, 5, 154, 280, 54, "Live data available"},
};

const ControlRow about_controls[] = {
    {-1, "STATIC", label, 10, 10, 8, 8, "*"},
    {-1, "STATIC", label, 25, 5, 106, 8, "About Orrerix V2:"},
    {-1, "STATIC", label, 140, 23, 8, 8, "*"},
    {-1, "STATIC", label, 23, 25, 110, 8, "Solar images:  NASA/ESA SOHO"},
    {-1, "STATIC", label, 20, 40, 120, 8, "Satellite maps:  heavens-above.com"},
    {-1, "STATIC", label, 25, 63, 8, 8, "*"},
    {-1, "STATIC", label, 43, 55, 72, 8, "Auroral ovals:  NOAA"},
    {-1, "STATIC", label, 34, 75, 90, 8, "Keep watching the skies :-)"},
    {-1, "STATIC", label, 100, 90, 8, 8, "*"},
    {-1, "STATIC", label, 8, 105, 8, 8, "*"},
    {121, "BUTTON", button, 33, 120, 84, 16, "OK"},
    {123, "BUTTON", button, 34, 99, 84, 16, "Documentation"},
    {-1, "STATIC", label, 133, 126, 8, 8, "*"},
};

struct DialogRow {
    int id;
    const char* caption;
    unsigned style;
    int x, y, w, h;
    const ControlRow* controls;
    size_t control_count;
};

const DialogRow dialogs[] = {
    {100, "Orrerix V2", 0x80CA08C0, 200, 150, 291, 285, main_controls, std::size(main_controls)},
    {120, "About", 0x80C008C0, 200, 120, 150, 143, about_controls, std::size(about_controls)},
};

TEST(Skydeck, TemplatesAreAsDesigned) {
    platform::ResourceScript script = parsed_script("launcher/Skydeck/Skydeck.rc");
    EXPECT_EQ(script.manifest_file, "Skydeck.manifest");
    ASSERT_EQ(script.dialogs.size(), std::size(dialogs));

    for (size_t k = 0; k < std::size(dialogs); ++k) {
        const DialogRow& want = dialogs[k];
        const platform::DialogTemplate& got = script.dialogs[k];
        SCOPED_TRACE("template " + std::to_string(want.id));
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.caption, want.caption);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.ex_style, 0u);
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.width, got.height}),
                  (std::vector<int>{want.x, want.y, want.w, want.h}));
        EXPECT_EQ((std::vector<int>{got.language, got.sublanguage, got.code_page}),
                  (std::vector<int>{0, 0, 1252}));
        EXPECT_EQ(got.font_face, "MS Sans Serif");
        EXPECT_EQ((std::vector<int>{got.font_size, got.font_weight, got.font_italic, got.font_charset}),
                  (std::vector<int>{8, 0, 0, 1}));
        ASSERT_EQ(got.controls.size(), want.control_count);
        for (size_t c = 0; c < want.control_count; ++c) {
            const ControlRow& w = want.controls[c];
            const platform::ControlTemplate& g = got.controls[c];
            SCOPED_TRACE("control " + std::to_string(c + 1) + " \"" + w.text + "\"");
            EXPECT_EQ(g.id, w.id);
            EXPECT_EQ(g.class_name, w.class_name);
            EXPECT_EQ(g.style, w.style);
            EXPECT_EQ((std::vector<int>{g.x, g.y, g.width, g.height}),
                      (std::vector<int>{w.x, w.y, w.w, w.h}));
            EXPECT_EQ(g.text, w.text);
            EXPECT_EQ(g.ex_style, 0u);
        }
    }
}

}  // namespace
