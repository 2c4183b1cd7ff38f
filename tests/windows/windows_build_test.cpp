// What `make windows` leaves for users, read back with the cross tools: the
// zip's layout, each program's subsystem and its embedded manifest.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace {

const std::string kBuild = ORRERIX_WINDOWS_BUILD;

// Every file of the zip, as the launcher and users find them.
const std::vector<std::string> kZipEntries = {
    "Skydeck.exe",           "DocumentationV2.txt",   "Calculators/Zoomet2.exe",  "Calculators/Spanzo2.exe",
    "Calculators/Ratiox2.exe", "Calculators/Pupillo2.exe", "Calculators/Skypatch2.exe", "Calculators/Photra2.exe",
    "Calculators/Twinnar2.exe", "Calculators/Resolva2.exe", "Calculators/Cratex2.exe",  "Calculators/Lumvex2.exe",
    "Calculators/Dimrin2.exe", "Calculators/Kalendo2.exe", "Calculators/Orbitra2.exe", "Calculators/Wandrel.exe",
    "Calculators/Moon.exe",    "Calculators/Horizal2.exe", "Calculators/Orbiview2.exe", "Calculators/Coronet2.exe",
    "Calculators/Ovalcast2.exe",
};

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(WindowsBuild, ZipHoldsTheLauncherTheGuideAndEveryTool) {
    ToolRun list = run_program(ORRERIX_CMAKE, "", {}, "", {"-E", "tar", "tf", kBuild + "/Orrerix-V2-windows.zip"});
    ASSERT_EQ(list.exit_code, 0) << "no zip in " << kBuild << ": run `make windows`\n" << list.err;
    EXPECT_EQ(sorted(lines_of(list.out)), sorted(kZipEntries));
}

TEST(WindowsBuild, ProgramsHaveTheirSubsystemAndOnlyTheirOwnManifest) {
    for (const std::string& entry : kZipEntries) {
        if (entry.size() < 4 || entry.substr(entry.size() - 4) != ".exe") continue;
        std::string exe = kBuild + "/Orrerix/" + entry;
        ToolRun headers = run_program(ORRERIX_OBJDUMP, "", {}, "", {"-p", exe});
        ASSERT_EQ(headers.exit_code, 0) << exe << ": run `make windows`";
        bool console = entry == "Calculators/Horizal2.exe";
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
