# Installation of the suite's programs into the suite folder,
# <prefix>/lib/orrerix, laid out as the build lays it out:
#
#   orrerix_install_program(<target> <folder>)   folder "" or "Calculators"
#
# Installed programs are stripped; their debug information goes beside them
# into .debug/<file>.debug, linked by a debug link, where gdb looks for it.
# A package build (ORRERIX_SPLIT_DEBUG off) leaves stripping to the packager.
# Either way the compilers' .comment section (version strings) goes.

set(ORRERIX_INSTALL_DIR lib/orrerix)
option(ORRERIX_SPLIT_DEBUG "Strip installed programs, keeping their debug information apart" ON)

function(orrerix_install_program target folder)
  if(WIN32)
    return()
  endif()
  set(destination ${ORRERIX_INSTALL_DIR})
  if(folder)
    set(destination ${destination}/${folder})
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  if(ORRERIX_SPLIT_DEBUG)
    install(CODE "
      set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\")
      get_filename_component(dir \"\${program}\" DIRECTORY)
      set(debug \"\${dir}/.debug/$<TARGET_FILE_NAME:${target}>.debug\")
      file(MAKE_DIRECTORY \"\${dir}/.debug\")
      execute_process(COMMAND ${CMAKE_OBJCOPY} --only-keep-debug \"\${program}\" \"\${debug}\" COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${CMAKE_STRIP} --strip-debug --strip-unneeded --remove-section=.comment \"\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${CMAKE_OBJCOPY} \"--add-gnu-debuglink=\${debug}\" \"\${program}\" COMMAND_ERROR_IS_FATAL ANY)
      # The manifest lists installed files without DESTDIR, as CMake does.
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${destination}/.debug/$<TARGET_FILE_NAME:${target}>.debug\")
    ")
  else()
    install(CODE "
      execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\" COMMAND_ERROR_IS_FATAL ANY)
    ")
  endif()
endfunction()
