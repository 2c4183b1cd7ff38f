# Toolchain for the browser build: Debian's Emscripten, whose own CMake
# platform file sits in its root (em-config names it). The compiler runs
# under node and needs Debian's node modules (acorn) on NODE_PATH.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
if(NOT found EQUAL 0 OR NOT EXISTS ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "Emscripten is not installed: scripts/bootstrap installs it")
endif()
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
