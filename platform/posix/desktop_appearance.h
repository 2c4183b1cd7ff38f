// The desktop's appearance preferences (dark, high contrast), read from the
// freedesktop settings portal on the session bus.
#pragma once

#include "platform/core/colour_scheme.h"

namespace platform {

// Asks the portal for org.freedesktop.appearance color-scheme and contrast,
// waiting at most `budget_ms` in all; no preference when there is no
// session bus, no portal, or no answer within the budget. Only a
// unix-socket bus is asked: nothing is started to answer.
DesktopAppearance read_desktop_appearance(int budget_ms);

}  // namespace platform
