// An X server of the tests' own: Xvfb on a display number it picks itself.
#pragma once

#include <string>
#include <sys/types.h>

struct XvfbServer {
    pid_t pid = -1;
    std::string display;  // ":<n>", "" when the server did not start
};

// Starts Xvfb with one screen of width × height pixels, listening on no
// TCP port; waits up to 10 seconds for it to name its display.
XvfbServer start_xvfb(int width, int height);
void stop_xvfb(XvfbServer& server);
