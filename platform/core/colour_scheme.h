// The suite's colour schemes: the colours the classic dialog look is drawn
// in, one row per scheme, read by every backend that draws (FLTK windows,
// the browser's pages). `classic` is the grey look; `night` is red on black
// for dark-adapted eyes; `dark` and `high-contrast` follow the desktop's
// preferences for low light and low vision.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

struct ColourScheme {
    const char* name;  // as ORRERIX_SCHEME and ?scheme= spell it
    Rgb face;          // dialog and button faces
    Rgb text;          // captions and static texts
    Rgb field;         // edit fields' fill
    Rgb field_text;
    Rgb light;         // the 3D look's lit edge (white in classic)
    Rgb light_soft;    // the lit edge's outer line on window frames
    Rgb shadow;        // the shaded edge (grey in classic)
    Rgb dark;          // the outer shaded edge (black in classic)
    Rgb selection;     // selected text's background
    Rgb selection_text;
    Rgb disabled_text;
    Rgb disabled_emboss;  // drawn under disabled text; equal to face: no emboss
    Rgb focus;            // the dotted focus rectangle
    Rgb default_frame;    // the heavy frame of the button Enter presses
    Rgb caption, caption_end, caption_text;  // the page's caption bar (gradient)
    Rgb inactive_caption, inactive_caption_end, inactive_caption_text;
    Rgb desktop;  // what lies behind the page's dialogs
};

// Every scheme, classic first.
extern const ColourScheme colour_schemes[];
extern const int colour_scheme_count;
const ColourScheme& classic_scheme();

// The scheme of that name, nullptr for any other.
const ColourScheme* find_colour_scheme(const std::string& name);

// What the desktop says it prefers (the freedesktop appearance settings).
struct DesktopAppearance {
    enum ColourPreference { no_preference = 0, prefer_dark = 1, prefer_light = 2 };
    int colour_preference = no_preference;
    bool high_contrast = false;
};

// The scheme a program draws in: the one `choice` names, else (no choice,
// empty or "auto") the desktop's: high contrast before dark, else classic.
// `choice` names no scheme: `*unknown` becomes true and the desktop decides.
const ColourScheme& choose_colour_scheme(const char* choice, const DesktopAppearance& desktop,
                                         bool* unknown = nullptr);
// Whether choose_colour_scheme would ask the desktop for `choice`.
bool asks_desktop(const char* choice);

// The scheme the running program draws in (classic until set).
const ColourScheme& current_colour_scheme();
void set_colour_scheme(const ColourScheme& scheme);

// The contrast ratio of two colours (1 to 21), as accessibility guidelines
// measure it from their relative luminance.
double contrast_ratio(Rgb a, Rgb b);

// The scheme's colours as CSS custom properties of a rule for `selector`:
// "--face: #c0c0c0;" and so on, one property per colour.
std::string scheme_css_properties(const ColourScheme& scheme);

}  // namespace platform
