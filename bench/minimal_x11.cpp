// The yardstick of the start-up benchmark: the least an X11 program does to
// show a window of calculator size (open the display, create, map), then it
// waits for events until it is ended.
#include <X11/Xlib.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int screen = DefaultScreen(display);
    Window w = XCreateSimpleWindow(display, RootWindow(display, screen), 450, 325, 180, 284, 0,
                                   BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, w, "Minimal");
    XSelectInput(display, w, ExposureMask);
    XMapWindow(display, w);
    for (XEvent e;;) XNextEvent(display, &e);
}
