// main() of a console tool in the browser: runs the tool's own main
// (compiled as orrerix_console_main here) and tells the page's terminal its
// result, since Asyncify drops the return value of a main that has waited
// for keys.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <iostream>

int orrerix_console_main();

EM_JS(void, terminal_program_ended, (int code), { Module.onExit(code); });

int main() {
    int code = orrerix_console_main();
    std::cout.flush();
    terminal_program_ended(code);
    return code;
}
#endif
