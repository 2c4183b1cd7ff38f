// The colour schemes' table, how a program chooses its scheme, and the
// desktop's preference read from a settings portal on a session bus of the
// test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/colour_scheme.h"
#include "platform/posix/desktop_appearance.h"

using namespace platform;

namespace {

// Every colour a scheme gives, for checks over all of them.
std::vector<Rgb> colours_of(const ColourScheme& s) {
    return {s.face, s.text, s.field, s.field_text, s.light, s.light_soft, s.shadow, s.dark, s.selection,
            s.selection_text, s.disabled_text, s.disabled_emboss, s.focus, s.default_frame, s.caption,
            s.caption_end, s.caption_text, s.inactive_caption, s.inactive_caption_end, s.inactive_caption_text,
            s.desktop};
}

TEST(ColourSchemes, NightIsRedAloneSoThatNoBlendOfItsColoursShowsGreenOrBlue) {
    const ColourScheme& night = *find_colour_scheme("night");
    for (Rgb c : colours_of(night))
        EXPECT_TRUE(c.g == 0 && c.b == 0) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_GT(night.light.r, night.face.r);  // the 3D look in shades of red
    EXPECT_LT(night.shadow.r, night.face.r);
}

TEST(ColourSchemes, TextsAreReadableOnTheirBackgroundsAndHighContrastReachesSevenToOne) {
    // The least contrast of each text with what it is drawn on: night is
    // dim on purpose, disabled text faint except in high contrast.
    struct Case {
        const char* scheme;
        double text, selection, caption, disabled;
    };
    const Case cases[] = {
        {"classic", 7, 4.5, 4.5, 1.5},
        {"dark", 7, 4.5, 4.5, 1.5},
        {"high-contrast", 7, 4.5, 4.5, 7},
        {"night", 3, 2.5, 2.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        const ColourScheme& s = *find_colour_scheme(c.scheme);
        EXPECT_GE(contrast_ratio(s.text, s.face), c.text);
        EXPECT_GE(contrast_ratio(s.field_text, s.field), c.text);
        EXPECT_GE(contrast_ratio(s.selection_text, s.selection), c.selection);
        EXPECT_GE(contrast_ratio(s.caption_text, s.caption), c.caption);
        EXPECT_GE(contrast_ratio(s.disabled_text, s.face), c.disabled);
    }
    const ColourScheme& hc = *find_colour_scheme("high-contrast");
    // Its edges and focus rectangle show against the face.
    for (Rgb edge : {hc.light, hc.shadow, hc.dark, hc.focus, hc.default_frame})
        EXPECT_GE(contrast_ratio(edge, hc.face), 3);
}

TEST(ColourSchemes, TheChoiceNamesASchemeElseTheDesktopDecides) {
    using A = DesktopAppearance;
    struct Case {
        const char* choice;
        A desktop;
        const char* scheme;
        bool unknown;
    };
    const Case cases[] = {
        {"night", {A::prefer_dark, true}, "night", false},
        {"classic", {A::prefer_dark, false}, "classic", false},
        {"high-contrast", {}, "high-contrast", false},
        {nullptr, {}, "classic", false},
        {"", {A::prefer_dark, false}, "dark", false},
        {"auto", {A::prefer_light, true}, "high-contrast", false},
        {"auto", {A::prefer_dark, true}, "high-contrast", false},
        {nullptr, {A::prefer_light, false}, "classic", false},
        {"Night", {A::prefer_dark, false}, "dark", true},
        {"red", {}, "classic", true},
    };
    for (const Case& c : cases) {
        bool unknown = !c.unknown;
        EXPECT_STREQ(choose_colour_scheme(c.choice, c.desktop, &unknown).name, c.scheme)
            << (c.choice ? c.choice : "(unset)");
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(ColourSchemes, TheDesktopIsAskedExactlyWhenNoSchemeIsChosen) {
    // Asking takes a bus round trip at every start: only a choice whose
    // scheme the desktop's answer can change asks it.
    using A = DesktopAppearance;
    const A desktops[] = {{}, {A::prefer_dark, false}, {A::prefer_light, true}, {A::prefer_dark, true}};
    for (const char* choice : {(const char*)nullptr, "", "auto", "classic", "dark", "night", "high-contrast",
                               "Night", "red", "auto "}) {
        SCOPED_TRACE(choice ? choice : "(unset)");
        bool depends = false;
        for (const A& d : desktops)
            depends |= &choose_colour_scheme(choice, d) != &choose_colour_scheme(choice, desktops[0]);
        EXPECT_EQ(asks_desktop(choice), depends);
    }
}

// A process of the test's, its standard output read line by line.
struct Child {
    pid_t pid = -1;
    std::FILE* out = nullptr;
    Child(const std::vector<std::string>& argv) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipe_fds[1], STDOUT_FILENO);
            close(pipe_fds[0]);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(pipe_fds[1]);
        out = fdopen(pipe_fds[0], "r");
    }
    ~Child() {
        if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
        if (out) std::fclose(out);
    }
    std::string line() {
        char buffer[512];
        if (!out || !std::fgets(buffer, sizeof buffer, out)) return "";
        std::string s = buffer;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
};

bool executable(const char* path) { return access(path, X_OK) == 0; }

TEST(DesktopAppearance, ThePortalsAnswerIsReadAndASilentPortalGivesNoPreference) {
    if (!executable("/usr/bin/dbus-daemon") ||
        std::system("/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null") != 0)
        GTEST_SKIP() << "needs dbus-daemon, python3-dbus and python3-gi (scripts/bootstrap installs them)";
    Child bus({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"});
    std::string address = bus.line();
    ASSERT_FALSE(address.empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    using A = DesktopAppearance;
    struct Case {
        const char* colour;
        const char* contrast;
        const char* mode;
        int budget_ms;
        int preference;
        bool high_contrast;
    };
    // Generous budgets: the portal answers; the silent one is waited for
    // only as long as the budget.
    const Case cases[] = {
        {"1", "0", "current", 30000, A::prefer_dark, false},
        {"2", "1", "current", 30000, A::prefer_light, true},
        {"1", "1", "old", 30000, A::prefer_dark, true},
        {"1", "1", "silent", 50, A::no_preference, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Child portal({"/usr/bin/python3", std::string(SOURCE_DIR) + "/fake_portal.py", c.colour, c.contrast, c.mode});
        ASSERT_EQ(portal.line(), "ready");
        A got = read_desktop_appearance(c.budget_ms);
        EXPECT_EQ(got.colour_preference, c.preference);
        EXPECT_EQ(got.high_contrast, c.high_contrast);
    }
    // No portal on the bus, and no bus at all.
    EXPECT_EQ(read_desktop_appearance(30000).colour_preference, A::no_preference);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    EXPECT_EQ(read_desktop_appearance(30000).colour_preference, A::no_preference);
}

}  // namespace
