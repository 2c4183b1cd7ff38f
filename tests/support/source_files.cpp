/*
 * Reads files below the compiled-in source root and parses resource scripts from that text.
 */
#include "support/source_files.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

std::string source_text(const std::string& relative) {
    std::ifstream in(std::string(ORRERIX_SOURCE_ROOT) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

platform::ResourceScript parsed_script(const std::string& relative) {
    platform::ResourceScript script;
    std::string error;
    // A failed expectation does not stop here, so the caller still gets the script.
    EXPECT_TRUE(platform::parse_rc(source_text(relative), script, error)) << relative << ": " << error;
    return script;
}
