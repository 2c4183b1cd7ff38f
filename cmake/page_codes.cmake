# Writes the page scripts' codes module from the C++ headers that keep them:
#   cmake -DOUT=<orrerix_codes.js> "-DHEADERS=<a.h>|<b.h>" -P page_codes.cmake
# Every macro ORRERIX_PAGE_CODES_<GROUP>(X) of the headers, a list of
# X(name, value) rows with whole-number values, becomes OrrerixCodes.<GROUP>,
# its names in camelCase. A row that is not of that form stops the build.
string(REPLACE "|" ";" headers "${HEADERS}")
set(groups "")
foreach(header ${headers})
  file(READ ${header} text)
  # One macro: its name line and every continued line after it.
  string(REGEX MATCHALL "#define ORRERIX_PAGE_CODES_[A-Z_]+\\(X\\)([^\n]*\\\\\n)*[^\n]*" macros "${text}")
  foreach(macro ${macros})
    string(REGEX REPLACE "^#define ORRERIX_PAGE_CODES_([A-Z_]+)\\(X\\).*" "\\1" group "${macro}")
    string(REGEX REPLACE "^#define ORRERIX_PAGE_CODES_[A-Z_]+\\(X\\)" "" body "${macro}")
    string(REGEX REPLACE "[ \t\n\\\\]+" " " body "${body}")
    string(REGEX MATCHALL "X\\([^)]*\\)" rows "${body}")
    string(REGEX REPLACE "X\\([^)]*\\)" "" rest "${body}")
    if(NOT rest MATCHES "^ *$" OR NOT rows)
      message(FATAL_ERROR "${header}: ORRERIX_PAGE_CODES_${group} holds more than X(name, value) rows: ${rest}")
    endif()
    set(entries "")
    foreach(row ${rows})
      if(NOT row MATCHES "^X\\(([a-z][a-z0-9_]*), *(-?[0-9]+)\\)$")
        message(FATAL_ERROR "${header}: ORRERIX_PAGE_CODES_${group}: ${row} is not X(name, whole number)")
      endif()
      set(name ${CMAKE_MATCH_1})
      set(value ${CMAKE_MATCH_2})
      # snake_case to camelCase.
      while(name MATCHES "_([a-z0-9])")
        string(TOUPPER ${CMAKE_MATCH_1} upper)
        string(REPLACE "_${CMAKE_MATCH_1}" "${upper}" name "${name}")
      endwhile()
      string(APPEND entries "${name}: ${value}, ")
    endforeach()
    string(REGEX REPLACE ", $" "" entries "${entries}")
    string(APPEND groups "  ${group}: Object.freeze({ ${entries} }),\n")
  endforeach()
endforeach()
string(REPLACE ";" ", " sources "${headers}")
file(WRITE ${OUT}.new "// Written by the build from the C++ headers that keep these numbers; edit\n"
  "// those, not this file.\n'use strict';\n\nvar OrrerixCodes = Object.freeze({\n${groups}});\n")
# Rewritten only when changed, so the pages are not copied again for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
