#include "platform/fltk/dialog_font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace platform {
namespace desktop {
namespace {

// A free FLTK font slot for the dialog font.
constexpr int font_slot = FL_FREE_FONT;

}  // namespace

void load_dialog_font() { Fl::set_font(Fl_Font(font_slot), dialog_font_family); }

int dialog_font() { return font_slot; }

void use_dialog_font() { fl_font(Fl_Font(font_slot), dialog_font_pixels); }

BaseUnits base_units() {
    static BaseUnits units = [] {
        use_dialog_font();
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        return base_units_from(int(std::lround(fl_width(letters))), fl_height());
    }();
    return units;
}

std::string strip_mnemonic(const std::string& utf8, int* underline) {
    std::string out;
    if (underline) *underline = -1;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '&' && i + 1 < utf8.size()) {
            ++i;
            if (utf8[i] != '&' && underline && *underline < 0) *underline = int(out.size());
        }
        out += utf8[i];
    }
    return out;
}

bool caption_fits(CaptionKind kind, const std::string& utf8, int w, int h) {
    use_dialog_font();
    std::string text = strip_mnemonic(utf8);
    if (text.empty()) return true;
    switch (kind) {
        case CaptionKind::static_text: {
            int mw = w, mh = 0;
            fl_measure(text.c_str(), mw, mh, 0);
            return mw <= w && mh <= h;
        }
        case CaptionKind::push_button:
            return fl_width(text.c_str()) <= w - 2 * button_text_margin &&
                   fl_height() <= h - 2 * button_text_margin + 2;
        case CaptionKind::group_box:
            return fl_width(text.c_str()) + group_caption_indent + 2 * group_caption_gap <= w &&
                   fl_height() <= h;
    }
    return true;
}

}  // namespace desktop
}  // namespace platform
