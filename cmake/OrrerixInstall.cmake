# Installing the suite's programs stripped, with the debug information kept
# apart (cmake/split_debug.cmake) for gdb and crash reports:
#   orrerix_install_stripped(<target> DESTINATION <folder under the prefix>)
set(ORRERIX_SPLIT_DEBUG_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/split_debug.cmake)

function(orrerix_install_stripped target)
  cmake_parse_arguments(I "" "DESTINATION" "" ${ARGN})
  install(TARGETS ${target} RUNTIME DESTINATION ${I_DESTINATION})
  if(WIN32)
    return()  # linked stripped already
  endif()
  set(objcopy ${CMAKE_OBJCOPY})
  if(NOT objcopy)
    set(objcopy objcopy)
  endif()
  install(CODE "
    set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${I_DESTINATION}/$<TARGET_FILE_NAME:${target}>\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DPROGRAM=\${program} -DOBJCOPY=${objcopy}
                    -P \"${ORRERIX_SPLIT_DEBUG_SCRIPT}\" COMMAND_ERROR_IS_FATAL ANY)")
endfunction()
