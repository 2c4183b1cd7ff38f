# The Windows build's suite-wide targets, included at the end of the top-level
# project() by the mingw-w64 toolchain. They are defined once every folder
# has been read, so they see whichever programs the tree holds.
#
#   orrerix_windows_zip    the zip a user unpacks and runs: Skydeck.exe,
#                          DocumentationV2.txt and Calculators\*.exe
#   orrerix_wine_programs  what the Wine tests run besides the suite
#
# ORRERIX_WINDOWS_PROGRAMS names the suite's program targets (the Makefile
# passes its list); a program whose folder has not landed yet is left out
# with a note.

set(ORRERIX_WINDOWS_PROGRAMS "" CACHE STRING "Program targets of the Windows zip")

function(orrerix_windows_suite)
  set(zip ${CMAKE_BINARY_DIR}/Orrerix-V2-windows.zip)
  set(programs)
  set(entries)
  foreach(program ${ORRERIX_WINDOWS_PROGRAMS})
    if(NOT TARGET ${program})
      message(STATUS "Windows zip: no target ${program} in the tree yet, left out")
      continue()
    endif()
    get_target_property(dir ${program} RUNTIME_OUTPUT_DIRECTORY)
    file(RELATIVE_PATH folder ${ORRERIX_ROOT} ${dir})
    if(folder STREQUAL "")
      list(APPEND entries "$<TARGET_FILE_NAME:${program}>")
    else()
      list(APPEND entries "${folder}/$<TARGET_FILE_NAME:${program}>")
    endif()
    list(APPEND programs ${program})
  endforeach()

  # The user guide, which the docs folder puts beside the launcher.
  set(documentation_depends)
  if(TARGET documentation)
    list(APPEND entries DocumentationV2.txt)
    set(documentation_depends documentation ${PROJECT_SOURCE_DIR}/docs/DocumentationV2.txt)
  else()
    message(STATUS "Windows zip: no documentation target yet, the guide is left out")
  endif()

  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${entries}
    WORKING_DIRECTORY ${ORRERIX_ROOT}
    DEPENDS ${programs} ${documentation_depends}
    COMMENT "Packing ${zip}" VERBATIM)
  add_custom_target(orrerix_windows_zip ALL DEPENDS ${zip})

  if(EXISTS ${PROJECT_SOURCE_DIR}/tests/windows/wine_programs.cmake)
    include(${PROJECT_SOURCE_DIR}/tests/windows/wine_programs.cmake)
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orrerix_windows_suite)
