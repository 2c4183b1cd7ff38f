// The .rc reader, on the magnification tool's script and on broken ones.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/rc_script.h"
#include "support/source_files.h"

namespace {

TEST(RcScript, ReadsTheMagnificationTemplate) {
    platform::ResourceScript script = parsed_script("calculators/Zoomet2/Zoomet2.rc");
    EXPECT_EQ(script.manifest_file, "Zoomet2.manifest");
    ASSERT_EQ(script.dialogs.size(), 1u);
    const platform::DialogTemplate& d = script.dialogs[0];
    EXPECT_EQ(d.id, 100);
    EXPECT_EQ(d.caption, "Magnification");
    EXPECT_EQ(d.style, 0x80C000C0u);
    EXPECT_EQ(d.ex_style, 0x00000080u);
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.width, d.height}), (std::vector<int>{300, 200, 120, 175}));
    EXPECT_EQ(d.sublanguage * 1024 + d.language, 1033);  // English (United States)
    EXPECT_EQ(d.code_page, 1252);
    EXPECT_EQ(d.font_face, "MS Sans Serif");
    EXPECT_EQ((std::vector<int>{d.font_size, d.font_weight, d.font_italic, d.font_charset}),
              (std::vector<int>{8, 0, 0, 1}));

    const struct {
        int id;
        const char* cls;
        uint32_t style;
        int x, y, w, h;
        const char* text;
    } want[] = {
        {-1, "STATIC", 0x50020000, 15, 10, 100, 8, "Telescope focal length (mm):"},
        {102, "EDIT", 0x50810080, 30, 25, 60, 14, ""},
        {-1, "STATIC", 0x50020000, 17, 45, 100, 8, "Eyepiece focal length (mm):"},
        {103, "EDIT", 0x50810080, 30, 60, 60, 14, ""},
        {106, "BUTTON", 0x50010000, 15, 85, 84, 14, "&Calculate"},
        {-1, "STATIC", 0x50020000, 48, 105, 70, 8, "Result:"},
        {104, "EDIT", 0x50810080, 30, 120, 60, 14, ""},
        {-1, "STATIC", 0x50020000, 91, 123, 10, 8, "X"},
        {105, "BUTTON", 0x50010000, 15, 145, 84, 14, "&Exit calculator"},
    };
    ASSERT_EQ(d.controls.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        const platform::ControlTemplate& c = d.controls[k];
        EXPECT_EQ(c.id, want[k].id) << "control " << k;
        EXPECT_EQ(c.class_name, want[k].cls) << "control " << k;
        EXPECT_EQ(c.style, want[k].style) << "control " << k;
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.width, c.height}),
                  (std::vector<int>{want[k].x, want[k].y, want[k].w, want[k].h}))
            << "control " << k;
        EXPECT_EQ(c.text, want[k].text) << "control " << k;
        EXPECT_EQ(c.ex_style, 0u);
    }
}

TEST(RcScript, ReadsTheForms) {
    const char* text =
        "/* block\n comment */ LANGUAGE 0, 0\n"
        "7 DIALOGEX 1, 2, 3, 4 // trailing comment\n"
        "STYLE 0x80000000 | 0x00C00000\n"
        "CAPTION \"Say \"\"hi\"\"\"\n"
        "{\n"
        "  CONTROL \"a\", -1, STATIC, 0x50000000L, 1, 2, 3, 4, 0x20, 9\n"
        "}\n"
        "8 DIALOGEX 0, 0, 10, 0\n"
        "BEGIN\nEND\n";
    platform::ResourceScript script;
    std::string error;
    ASSERT_TRUE(platform::parse_rc(text, script, error)) << error;
    ASSERT_EQ(script.dialogs.size(), 2u);
    EXPECT_EQ(script.dialogs[0].style, 0x80C00000u);
    EXPECT_EQ(script.dialogs[0].caption, "Say \"hi\"");
    EXPECT_EQ(script.dialogs[0].controls[0].class_name, "STATIC");
    EXPECT_EQ(script.dialogs[0].controls[0].ex_style, 0x20u);
    EXPECT_EQ(script.dialogs[0].controls[0].help_id, 9u);
    EXPECT_TRUE(script.dialogs[1].controls.empty());
    EXPECT_EQ(script.dialogs[1].height, 0);
}

// Numbers at the ends of 32 bits: signed for ids and positions, unsigned
// for styles, as both are written in scripts.
TEST(RcScript, ReadsNumbersAtThe32BitEnds) {
    const struct {
        const char* id;
        const char* style;
        const char* x;
        int want_id;
        uint32_t want_style;
        int want_x;
    } cases[] = {
        {"-2147483648", "4294967295", "-2147483648", INT32_MIN, 0xFFFFFFFFu, INT32_MIN},
        {"2147483647", "0xFFFFFFFF", "2147483647", INT32_MAX, 0xFFFFFFFFu, INT32_MAX},
        {"-1", "0x80000000 | 0x7FFFFFFF", "-0x80000000", -1, 0xFFFFFFFFu, INT32_MIN},
    };
    for (const auto& c : cases) {
        std::string text = std::string("1 DIALOGEX 0, 0, 1, 1\nBEGIN\n CONTROL \"\", ") + c.id + ", \"EDIT\", " +
                           c.style + ", " + c.x + ", 2, 3, 4\nEND\n";
        platform::ResourceScript script;
        std::string error;
        ASSERT_TRUE(platform::parse_rc(text, script, error)) << text << error;
        const platform::ControlTemplate& control = script.dialogs[0].controls[0];
        EXPECT_EQ(control.id, c.want_id) << text;
        EXPECT_EQ(control.style, c.want_style) << text;
        EXPECT_EQ(control.x, c.want_x) << text;
    }
}

TEST(RcScript, RefusesBrokenScriptsWithTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 DIALOGEX 0, 0, 1\nBEGIN\nEND\n", "line 2: ',' expected"},
        {"1 DIALOGEX 0, 0, 1, 1\nCAPTION \"open\nBEGIN\nEND\n", "line 2: unterminated string"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n CONTROL \"\", 1, \"EDIT\", 0, 1, 2, 3\nEND\n", "line 4: ',' expected"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n", "line 3: END expected"},
        {"1 DIALOGEX 0, 0, 1, 1\nMENU 5\nBEGIN\nEND\n", "line 2: unknown dialog statement MENU"},
        {"#include <windows.h>\n", "line 1: unsupported directive #include"},
        {"1 DIALOGEX 0,0,1,1\nBEGIN\nEND\n1 DIALOGEX 0,0,1,1\nBEGIN\nEND\n", "line 6: dialog 1 defined twice"},
        {"1 ICON \"x.ico\"\n", "line 1: DIALOGEX or manifest expected"},
        // A number that does not fit in 32 bits is refused, not cut.
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n CONTROL \"\", 4294967398, \"EDIT\", 0, 1, 2, 3, 4\nEND\n",
         "line 3: number out of range"},
        {"1 DIALOGEX 0, 0, 0x1FFFFFFFF, 1\nBEGIN\nEND\n", "line 1: number out of range"},
        {"1 DIALOGEX 0, 0, -2147483649, 1\nBEGIN\nEND\n", "line 1: number out of range"},
        {"1 DIALOGEX 0, 0, 4294967296, 1\nBEGIN\nEND\n", "line 1: number out of range"},
        {"1 DIALOGEX 0, 0, -0x80000001, 1\nBEGIN\nEND\n", "line 1: number out of range"},
        // A control byte is named, never written out.
        {"1 DIALOGEX 0, 0, 1, 1\n\x1b[2J\n", "line 2: unexpected character 0x1B"},
    };
    for (const auto& c : cases) {
        platform::ResourceScript script;
        std::string error;
        EXPECT_FALSE(platform::parse_rc(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
