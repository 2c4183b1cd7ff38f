// Where a window goes so that the whole of it is on the screen's work area
// (the screen without the desktop's panels), as the classic dialog manager
// moves a dialog that its template would put partly off the screen.
#pragma once

#include <algorithm>

namespace platform {

struct ScreenArea {
    int x, y, width, height;
};

// Moves the top-left corner (x, y) of a width × height window in from the
// area's right and bottom edges, then from its left and top edges: a window
// larger than the area keeps its caption and top-left part in sight.
inline void keep_inside(int& x, int& y, int width, int height, const ScreenArea& area) {
    x = std::max(std::min(x, area.x + area.width - width), area.x);
    y = std::max(std::min(y, area.y + area.height - height), area.y);
}

}  // namespace platform
