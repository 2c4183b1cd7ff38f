// An X server of the tests' own: Xvfb on a display number it picks itself.
#pragma once

#include <string>
#include <sys/types.h>

struct XvfbServer {
    pid_t pid = -1;
    std::string display;  // ":<n>", "" when the server did not start
};

// Starts Xvfb with one screen of width × height pixels, listening on no
// TCP port, and waits for it to name its display (a minute at most). With
// `own_session` it runs in a session of its own and outlives the caller
// (for a server several test programs share).
XvfbServer start_xvfb(int width, int height, bool own_session = false);
// Ends the server and waits until it is gone, child or not.
void stop_xvfb(XvfbServer& server);
