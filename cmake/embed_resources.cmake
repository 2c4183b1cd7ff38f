# Writes a C++ source that registers the given files, byte for byte, with the
# platform layer's resource table under their file names.
#   cmake -DOUT=<file.cpp> -DFILES=<a;b> -P embed_resources.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(table "")
set(i 0)
foreach(f ${FILES})
  file(READ ${f} hex HEX)
  string(LENGTH "${hex}" n)
  math(EXPR size "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(base ${f} NAME)
  string(APPEND body "static const unsigned char file${i}[] = {${bytes}0};\n")
  string(APPEND table "    {\"${base}\", file${i}, ${size}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from the program's resource files; do not edit.
#include \"platform/core/resources.h\"

namespace {
${body}
const platform::ResourceFile files[] = {
${table}};
const bool registered = platform::register_resource_files(files, sizeof files / sizeof files[0]);
}  // namespace
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
