# Included by the scripts that write the site's scripts: makes a script text
# smaller without changing what it does, by Emscripten's own JavaScript
# optimizer (its pass that drops comments and white space, nothing else).
# The browser then has less to read before the page can start.
#   web_minify(<text> <scratch-file> <out-var>) with NODE and MINIFIER set;
# the optimizer reads the text from <scratch-file>, removed afterwards.
function(web_minify text file out)
  file(WRITE ${file} "${text}")
  execute_process(COMMAND ${NODE} ${MINIFIER} ${file} minifyWhitespace
                  OUTPUT_VARIABLE minified ERROR_VARIABLE error RESULT_VARIABLE failed)
  file(REMOVE ${file})
  if(failed OR minified STREQUAL "")
    message(FATAL_ERROR "the JavaScript optimizer could not read the script: ${error}")
  endif()
  set(${out} "${minified}" PARENT_SCOPE)
endfunction()
