// Writes the pages' colour schemes as CSS custom properties, from the same
// table the desktop windows draw from: run under node when the site is
// built, so a page has its colours before its program has loaded.
//   scheme_css <file.css>
#include <cstdio>
#include <string>

#include "platform/core/colour_scheme.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scheme_css <file.css>\n");
        return 2;
    }
    std::string css = "/* Generated from platform/core/colour_scheme.cpp when the site is built. */\n";
    for (int k = 0; k < platform::colour_scheme_count; ++k) {
        const platform::ColourScheme& s = platform::colour_schemes[k];
        // Classic is also the look of a page that names no scheme.
        css += k == 0 ? ":root,\n" : "";
        css += std::string(":root[data-scheme=\"") + s.name + "\"] {\n" + platform::scheme_css_properties(s) + "}\n";
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fputs(css.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "scheme_css: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
