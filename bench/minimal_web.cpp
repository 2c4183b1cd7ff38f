// The yardstick of the browser pages: an Emscripten program that writes one
// line and ends, built and linked with the flags of every page of the suite.
#include <cstdio>

int main() {
    std::puts("ready");
    return 0;
}
