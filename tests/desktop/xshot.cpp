// Writes the contents of one X window as a PNG file, for the screenshots of
// the documentation and for tests that look at what a window shows.
//   orrerix_xshot <window id> <file.png>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Returns 2 for wrong usage, 1 when the display, window, image or file fails, and 0 once the PNG
// is written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <window id> <file.png>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 1;
    }
    // Base 0 takes the id in decimal or, with a 0x prefix, in hexadecimal.
    Window window = std::strtoul(argv[1], nullptr, 0);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return 1;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return 1;

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to here, so a failure in any png call below ends the
    // program with 1.
    if (setjmp(png_jmpbuf(png))) return 1;
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(a.width), png_uint_32(a.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(a.width) * 3);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            // The fixed shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
            // as in common 24-bit visuals. A pixel 0x336699 becomes the bytes 51, 102, 153.
            row[size_t(x) * 3 + 0] = png_byte((p & image->red_mask) >> 16);
            row[size_t(x) * 3 + 1] = png_byte((p & image->green_mask) >> 8);
            row[size_t(x) * 3 + 2] = png_byte(p & image->blue_mask);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
