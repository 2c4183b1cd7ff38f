# Strips a program and keeps its debug information apart, where gdb looks
# for it: <folder>/.debug/<name>.debug, named in the program's
# .gnu_debuglink section.
#   cmake -DPROGRAM=<file> [-DOBJCOPY=<objcopy>] -P split_debug.cmake
if(NOT PROGRAM OR NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "split_debug: no program \"${PROGRAM}\"")
endif()
if(NOT OBJCOPY)
  set(OBJCOPY objcopy)
endif()
get_filename_component(folder "${PROGRAM}" DIRECTORY)
get_filename_component(name "${PROGRAM}" NAME)
set(debug_file "${folder}/.debug/${name}.debug")
file(MAKE_DIRECTORY "${folder}/.debug")
execute_process(COMMAND ${OBJCOPY} --only-keep-debug "${PROGRAM}" "${debug_file}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} --strip-debug --strip-unneeded "--add-gnu-debuglink=${debug_file}" "${PROGRAM}"
                COMMAND_ERROR_IS_FATAL ANY)
