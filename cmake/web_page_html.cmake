# Writes a page of the site from its template (orrerix_web_page calls it):
#   cmake -DTEMPLATE=<page.html.in> -DOUT=<page.html> -DPROGRAM=<name>
#         "-DSCRIPTS=<a.js>|<b.js>" "-DSTYLES=<a.css>|<b.css>"
#         -DNODE=<node> -DMINIFIER=<acorn-optimizer.js> -P web_page_html.cmake
# In the template @ORRERIX_PROGRAM@ is the program's name, and
# @ORRERIX_HEAD_SCRIPT@ and @ORRERIX_STYLE@ the scripts and the style sheets
# written in whole, one after another, without their comments and spare
# white space.
include(${CMAKE_CURRENT_LIST_DIR}/web_minify.cmake)
function(read_parts out parts closing)
  set(text "")
  string(REPLACE "|" ";" files "${parts}")
  foreach(f ${files})
    file(READ ${f} part)
    # Such a text would end the page's element early.
    string(TOLOWER "${part}" lower)
    string(FIND "${lower}" "</${closing}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${f} holds </${closing}, which cannot be written into a page")
    endif()
    string(APPEND text "${part}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(ORRERIX_PROGRAM ${PROGRAM})
read_parts(ORRERIX_HEAD_SCRIPT "${SCRIPTS}" script)
web_minify("${ORRERIX_HEAD_SCRIPT}" ${OUT}.head.js ORRERIX_HEAD_SCRIPT)
read_parts(ORRERIX_STYLE "${STYLES}" style)
# The style sheets' comments go, and each run of white space is one blank.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" ORRERIX_STYLE "${ORRERIX_STYLE}")
string(REGEX REPLACE "[ \n]+" " " ORRERIX_STYLE "${ORRERIX_STYLE}")
string(REGEX REPLACE " ?([{};]) ?" "\\1" ORRERIX_STYLE "${ORRERIX_STYLE}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
