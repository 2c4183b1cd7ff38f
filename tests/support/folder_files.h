// A folder's files as the download tests read them after a run.
#pragma once

#include <set>
#include <string>

// The bytes of the file at `path`; "" when it cannot be read.
std::string file_text(const std::string& path);

// The names of the entries of folder `dir`, without "." and "..".
std::set<std::string> files_in(const std::string& dir);
