// The desktop's appearance preferences (dark, high contrast), read from the
// freedesktop settings portal on the session bus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/colour_scheme.h"

namespace platform {

// Asks the portal for org.freedesktop.appearance color-scheme and contrast,
// waiting at most `budget_ms` in all; no preference when there is no
// session bus, no portal, or no answer within the budget. Only a
// unix-socket bus is asked: nothing is started to answer.
DesktopAppearance read_desktop_appearance(int budget_ms);

// The setting in the body of a portal's Read or ReadOne reply (signature
// "v"): a uint32 inside at most three variants; false for anything else.
bool portal_setting_value(const std::string& body, bool swap, std::uint32_t& value);

}  // namespace platform
