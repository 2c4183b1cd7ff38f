// Files of the source tree, for tests that check what is written there.
#pragma once

#include <string>

#include "platform/core/rc_script.h"

// The bytes of a file of the source tree, given relative to its root;
// "" when it cannot be read.
std::string source_text(const std::string& relative);

// A resource script of the source tree as the platform layer reads it; a
// script that does not parse fails the calling test.
platform::ResourceScript parsed_script(const std::string& relative);
