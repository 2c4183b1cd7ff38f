// Makes or removes the Wine session the Wine tests share (wine_session.h):
//   wine_prefix make | remove
#include <cstdio>
#include <string>

#include "wine_session.h"

int main(int argc, char** argv) {
    std::string what = argc == 2 ? argv[1] : "";
    if (what == "make") {
        std::string reason;
        if (wine::make_session(reason)) return 0;
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    if (what == "remove") {
        wine::remove_session();
        return 0;
    }
    std::fprintf(stderr, "usage: wine_prefix make | remove\n");
    return 2;
}
