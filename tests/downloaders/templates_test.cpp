// The downloaders' dialog templates, read by the platform's own .rc reader,
// against the tables they were made from.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/rc_script.h"
#include "support/source_files.h"

namespace {

struct ExpectedDialog {
    const char* program;
    int id;
    const char* caption;
    unsigned style, ex_style;
    int x, y, width, height;
    std::vector<std::string> controls;  // "id CLASS x y w h style text"
};

const std::vector<ExpectedDialog> expected_dialogs = {
    {"Orbiview2", 101, "Satellite viewer", 0x80C808C0, 0, 200, 150, 98, 110,
     {"-1 STATIC 7 5 90 8 0x50020000 Satellite's USSPACECOM",
      "-1 STATIC 35 15 90 8 0x50020000 number:",
      "103 EDIT 20 30 60 14 0x50810080 ",
      "104 BUTTON 7 52 84 14 0x50010000 &Get map",
      "105 BUTTON 7 72 84 14 0x50010000 &Help",
      "102 BUTTON 7 90 84 14 0x50010000 &Close"}},
    {"Orbiview2", 106, "Help", 0x80C000C0, 0, 0, 0, 180, 165,
     {"-1 STATIC 55 5 90 8 0x50020000 Satellite viewer help:",
      "-1 STATIC 7 25 170 8 0x50020000 To find the USSPACECOM number of a satellite, you",
      "-1 STATIC 54 35 170 8 0x50020000 can enter its name at:",
      "-1 STATIC 5 55 170 8 0x50020000 https://nssdc.gsfc.nasa.gov/nmc/SpacecraftQuery.jsp",
      "-1 STATIC 60 75 170 8 0x50020000 ...or look it up at:",
      "-1 STATIC 35 95 170 8 0x50020000 https://www.heavens-above.com/",
      "107 BUTTON 45 145 84 14 0x50010000 &OK"}},
    {"Orbiview2", 108, "Downloading...", 0x80C000C0, 0x80, 10, 10, 75, 0, {}},
    {"Coronet2", 101, "Latest solar images", 0x80C808C0, 0x80, 300, 200, 100, 120,
     {"-1 STATIC 13 10 150 8 0x50020000 Choose a wavelength:",
      "102 BUTTON 8 25 84 14 0x50010000 &White light (Continuum)",
      "103 BUTTON 8 45 84 14 0x50010000 &Ultraviolet (EIT 304)",
      "104 BUTTON 8 65 84 14 0x50010000 &Corona (LASCO C3)",
      "105 BUTTON 8 100 84 14 0x50010000 &Exit downloader"}},
    {"Coronet2", 106, "Downloading...", 0x80C000C0, 0x80, 10, 10, 75, 0, {}},
    {"Ovalcast2", 101, "Latest auroral ovals", 0x80C808C0, 0x80, 300, 200, 100, 106,
     {"-1 STATIC 25 10 150 8 0x50020000 Choose a map:",
      "102 BUTTON 8 25 84 14 0x50010000 &North Pole",
      "103 BUTTON 8 45 84 14 0x50010000 &South Pole",
      "10 BUTTON 8 86 84 14 0x50010000 &Exit downloader"}},
    {"Ovalcast2", 104, "Downloading...", 0x80C000C0, 0x80, 10, 10, 75, 0, {}},
};

platform::ResourceScript script_of(const std::string& program) {
    return parsed_script("downloaders/" + program + "/" + program + ".rc");
}

std::string control_line(const platform::ControlTemplate& c) {
    char style[16];
    std::snprintf(style, sizeof style, "0x%08X", unsigned(c.style));
    return std::to_string(c.id) + " " + c.class_name + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
           " " + std::to_string(c.width) + " " + std::to_string(c.height) + " " + style + " " + c.text;
}

TEST(DownloaderTemplates, MatchTheirTables) {
    for (const ExpectedDialog& want : expected_dialogs) {
        SCOPED_TRACE(std::string(want.program) + " template " + std::to_string(want.id));
        platform::ResourceScript script = script_of(want.program);
        EXPECT_EQ(script.manifest_file, std::string(want.program) + ".manifest");
        const platform::DialogTemplate* got = nullptr;
        for (const auto& d : script.dialogs)
            if (d.id == want.id) got = &d;
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->caption, want.caption);
        EXPECT_EQ(got->style, want.style);
        EXPECT_EQ(got->ex_style, want.ex_style);
        EXPECT_EQ(std::vector<int>({got->x, got->y, got->width, got->height}),
                  std::vector<int>({want.x, want.y, want.width, want.height}));
        EXPECT_EQ(got->language, 9);
        EXPECT_EQ(got->sublanguage, 1);
        EXPECT_EQ(got->font_size, 8);
        EXPECT_EQ(got->font_face, "MS Sans Serif");
        EXPECT_EQ(std::vector<int>({got->font_weight, got->font_italic, got->font_charset}),
                  std::vector<int>({0, 0, 1}));
        std::vector<std::string> controls;
        for (const auto& c : got->controls) {
            EXPECT_EQ(c.ex_style, 0u) << control_line(c);
            controls.push_back(control_line(c));
        }
        EXPECT_EQ(controls, want.controls);
    }
}

}  // namespace
