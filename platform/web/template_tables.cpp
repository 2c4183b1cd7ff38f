// Reads a program's resource script when the site is built and writes its
// dialog templates as a C++ source of constant tables (built_script.h), so
// that the page neither carries nor runs the script reader: run under node
// (the toolchain's emulator) with the real file system. A script that does
// not parse is written as its reason, which the program then reports as
// the desktop's does.
//   template_tables <script.rc> <out.cpp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/built_script.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: template_tables <script.rc> <out.cpp>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "template_tables: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string path = argv[1];
    std::string name = path.substr(path.find_last_of('/') + 1);
    platform::ResourceScript script;
    std::string error;
    bool parsed = platform::parse_rc(text.str(), script, error);
    std::string source = platform::built_script_source(name, parsed ? &script : nullptr, error);
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out || std::fputs(source.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "template_tables: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
