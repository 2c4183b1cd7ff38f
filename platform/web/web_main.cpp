// main() in the browser. Asyncify drops the return value of a main that has
// waited for the page, so the page would never learn that the program ended;
// this main runs the program's own (its POSIX entry, or a console tool's
// main, compiled as orrerix_program_main here) and hands its result to the
// page itself. A console tool writes through iostreams, which are flushed
// too; a dialog program is built without them (ORRERIX_WEB_IOSTREAMS unset),
// as they would weigh more than the rest of its page.
#include <emscripten.h>

#include <cstdio>
#ifdef ORRERIX_WEB_IOSTREAMS
#include <iostream>
#endif

int orrerix_program_main(int argc, char** argv);

EM_JS(void, page_program_ended, (int code), { Module.onExit(code); });

int main(int argc, char** argv) {
    int code = orrerix_program_main(argc, argv);
#ifdef ORRERIX_WEB_IOSTREAMS
    std::cout.flush();
#endif
    std::fflush(stdout);
    page_program_ended(code);
    return code;
}
