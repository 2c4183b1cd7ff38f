// The second yardstick of the start-up benchmark: a minimal Xlib window that
// shows one line of text through Xft (fontconfig's default configuration, the
// dialog font at its dialog size), drawn at each exposure.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstring>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int screen = DefaultScreen(display);
    XftFont* font = XftFontOpenName(display, screen, "Liberation Sans:pixelsize=10");
    if (!font) return 1;
    Window w = XCreateSimpleWindow(display, RootWindow(display, screen), 450, 325, 180, 284, 0,
                                   BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, w, "Minimal Xft");
    XSelectInput(display, w, ExposureMask);
    XMapWindow(display, w);
    Visual* visual = DefaultVisual(display, screen);
    Colormap colormap = DefaultColormap(display, screen);
    XftDraw* draw = XftDrawCreate(display, w, visual, colormap);
    XftColor black;
    XftColorAllocName(display, visual, colormap, "black", &black);
    const char* text = "Magnification of the telescope";
    for (XEvent e;;) {
        XNextEvent(display, &e);
        if (e.type == Expose && e.xexpose.count == 0)
            XftDrawStringUtf8(draw, &black, font, 10, 20, reinterpret_cast<const FcChar8*>(text),
                              int(std::strlen(text)));
    }
}
