// What `make windows` leaves for users, read back with the cross tools: the
// zip's layout and size, each program's size, subsystem and embedded
// manifest.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/suite_programs.h"

namespace {

const std::string build = ORRERIX_WINDOWS_BUILD;

// Every file of the zip, all in one folder Orrerix/, laid out as the
// launcher and users find them: the guide, the libraries' notices and every
// program of the suite.
std::vector<std::string> zip_entries() {
    std::vector<std::string> entries = {"Orrerix/DocumentationV2.txt", "Orrerix/THIRD-PARTY-NOTICES.txt"};
    for (const SuiteProgram& p : suite_programs()) entries.push_back("Orrerix/" + p.installed + ".exe");
    return entries;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(WindowsBuild, ZipHoldsTheLauncherTheGuideAndEveryToolInOneFolder) {
    ToolRun list = run_program(ORRERIX_CMAKE, "", {}, "", {"-E", "tar", "tf", build + "/Orrerix-V2-windows.zip"});
    ASSERT_EQ(list.exit_code, 0) << "no zip in " << build << ": run `make windows`\n" << list.err;
    EXPECT_EQ(sorted(lines_of(list.out)), sorted(zip_entries()));
}

long long file_size(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? static_cast<long long>(s.st_size) : -1;
}

// What users download stays small: a dialog program within 192 KB, the
// downloaders with their own HTTP and TLS client included (the C++ run
// time's exception parts or its locales coming back would triple it),
// the console tool within 400 KB, the zip within 2 MiB.
TEST(WindowsBuild, ProgramsAndTheZipStayWithinTheirSizes) {
    constexpr long long dialog_most = 192 * 1024, console_most = 400 * 1024, zip_most = 2 * 1024 * 1024;
    for (const SuiteProgram& p : suite_programs()) {
        long long size = file_size(build + "/Orrerix/" + p.installed + ".exe");
        ASSERT_GT(size, 0) << p.installed << ": run `make windows`";
        EXPECT_LE(size, p.dialogs ? dialog_most : console_most) << p.installed;
    }
    long long zip = file_size(build + "/Orrerix-V2-windows.zip");
    ASSERT_GT(zip, 0) << "no zip: run `make windows`";
    EXPECT_LE(zip, zip_most);
}

TEST(WindowsBuild, ProgramsHaveTheirSubsystemAndOnlyTheirOwnManifest) {
    for (const SuiteProgram& p : suite_programs()) {
        std::string entry = p.installed + ".exe";
        std::string exe = build + "/Orrerix/" + entry;
        ToolRun headers = run_program(ORRERIX_OBJDUMP, "", {}, "", {"-p", exe});
        ASSERT_EQ(headers.exit_code, 0) << exe << ": run `make windows`";
        bool console = !p.dialogs;
        EXPECT_NE(headers.out.find(console ? "(Windows CUI)" : "(Windows GUI)"), std::string::npos) << entry;
        // Self-contained: no compiler run-time DLLs to ship beside it.
        for (const char* dll : {"libstdc++", "libgcc", "libwinpthread"})
            EXPECT_EQ(headers.out.find(dll), std::string::npos) << entry << " needs " << dll;

        ToolRun resources = run_program(ORRERIX_WINDRES, "", {}, "", {"-i", exe, "-O", "rc"});
        ASSERT_EQ(resources.exit_code, 0) << entry << resources.err;
        EXPECT_EQ(count_of(resources.out, "/* RT_MANIFEST */"), 1u) << entry;
        EXPECT_EQ(count_of(resources.out, "\n1 24 /* RT_MANIFEST */"), 1u) << entry;
        EXPECT_NE(resources.out.find("level=\"\"asInvoker\"\" uiAccess=\"\"false\"\""), std::string::npos) << entry;
        // Classic controls: no dependency on the newer common controls.
        EXPECT_EQ(resources.out.find("Common-Controls"), std::string::npos) << entry;
        EXPECT_EQ(resources.out.find("DIALOGEX") != std::string::npos, !console) << entry;
    }
}

}  // namespace
