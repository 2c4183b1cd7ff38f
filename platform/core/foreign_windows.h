// Stand-ins for other programs' top-level windows that a backend has found
// by title: one record per window of the system (an X window, another
// page), kept for the life of the process so a handle stays valid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/window.h"

namespace platform {

class ForeignWindows {
public:
    // The record of the system's window `id`, made on first sight, with its
    // title as found now.
    HWND found(unsigned long id, const std::string& title) {
        for (auto& f : windows_)
            if (f->foreign_id == id) {
                f->text = title;
                return f.get();
            }
        auto f = std::make_unique<HWND__>();
        f->kind = WindowKind::foreign;
        f->foreign_id = id;
        f->text = title;
        windows_.push_back(std::move(f));
        return windows_.back().get();
    }

    bool holds(HWND window) const {
        for (auto& f : windows_)
            if (f.get() == window) return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<HWND__>> windows_;
};

}  // namespace platform
