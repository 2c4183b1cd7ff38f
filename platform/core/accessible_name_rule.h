// The naming rule of the suite's controls on a dialog's layout alone, apart
// from any window system, so that every backend (the suite's own dialogs,
// the browser's pages, Windows' own dialogs) gives the same names: a field
// is named by the text a sighted user reads as its caption, and a unit
// written beside it is part of that name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A caption as it shows: "&&" gives "&", "&x" shows x underlined. The
// caption is read byte by byte, so it may be ANSI or UTF-8.
struct Mnemonic {
    std::string text;    // without the markers
    int underline = -1;  // byte offset in `text` of the underlined character, -1 when none
    char letter = 0;     // that character in lower case, 0 when none
};
Mnemonic parse_mnemonic(const std::string& caption);

// A control as the rule sees it.
enum class LayoutKind { edit, static_text, group_box, other };
struct LayoutControl {
    LayoutKind kind = LayoutKind::other;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::string text;                         // as given, mnemonic markers included
    uint32_t style = 0;                       // a static's alignment (SS_CENTER, SS_RIGHT)
};

// The controls whose texts name control `index` of `controls` (template
// order), as indices: for an edit field the caption's statics, first line
// first, then the units written beside it, left to right; any other control
// is its own caption.
//
// A field's caption is the nearest static text to its left on its row; when
// there is none, the static text just above it in its column (with nothing
// else between); when neither, the nearest static text before it in
// template order, or the first after it. A caption takes the line above it
// or the text just before it on its row when that line does not end with a
// colon (a caption of two statics). A unit is a short static (at most six
// characters, no colon) just right of a field on its row, or just left of
// one when no field ends there ("F/"); it belongs to that field alone and
// never captions another.
struct NameParts {
    std::vector<int> caption;
    std::vector<int> units;
};
NameParts name_parts(const std::vector<LayoutControl>& controls, int index);

// The name those parts give: their texts without mnemonic markers, joined
// by a blank ("RA: Min"), empty when there are none.
std::string name_of_parts(const std::vector<LayoutControl>& controls, const NameParts& parts);

}  // namespace platform
