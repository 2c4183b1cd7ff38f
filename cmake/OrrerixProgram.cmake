# One call per program of the suite.
#
#   orrerix_gui_program(<name> RC <file.rc> SOURCES <files...> [LIBS <libs...>]
#                       [OUTPUT_NAME <name>] [DESTINATION root|calculators])
#
# builds a dialog program from its sources and its .rc script. On Windows the
# script goes to windres; elsewhere the script and the manifest it names are
# embedded in the program, where the platform layer's own reader parses them.
# The program lands in build/Orrerix/Calculators (or build/Orrerix for root);
# in the browser build it gets its page in the site, the launcher's being
# index.html.

set(ORRERIX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/web_page.cmake)

function(orrerix_gui_program name)
  cmake_parse_arguments(P "" "RC;OUTPUT_NAME;DESTINATION" "SOURCES;LIBS" ${ARGN})
  get_filename_component(rc ${P_RC} ABSOLUTE)
  get_filename_component(rc_dir ${rc} DIRECTORY)

  # The manifest is whatever file the script names as resource 1 of type 24.
  file(STRINGS ${rc} manifest_line REGEX "^[ \t]*1[ \t]+24[ \t]+\"")
  set(embedded ${rc})
  if(manifest_line)
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" manifest ${manifest_line})
    list(APPEND embedded ${rc_dir}/${manifest})
  endif()

  if(WIN32)
    add_executable(${name} WIN32 ${P_SOURCES} ${rc})
    set_source_files_properties(${rc} PROPERTIES INCLUDE_DIRECTORIES ${rc_dir})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${embedded})
  else()
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
    string(REPLACE ";" "|" file_arg "${embedded}")
    add_custom_command(OUTPUT ${generated}
      COMMAND ${CMAKE_COMMAND} -DOUT=${generated} "-DFILES=${file_arg}" -P ${ORRERIX_EMBED_SCRIPT}
      DEPENDS ${embedded} ${ORRERIX_EMBED_SCRIPT}
      COMMENT "Embedding the resources of ${name}" VERBATIM)
    add_executable(${name} ${P_SOURCES} ${generated})
  endif()
  target_link_libraries(${name} PRIVATE orrerix_platform ${P_LIBS})
  target_link_libraries(${name} PRIVATE orrerix_entry)

  if(P_DESTINATION STREQUAL "root")
    set(dir ${ORRERIX_ROOT})
  else()
    set(dir ${ORRERIX_CALCULATORS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
  set(program ${name})
  if(P_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME})
    set(program ${P_OUTPUT_NAME})
  endif()
  if(EMSCRIPTEN)
    set(page ${program}.html)
    if(P_DESTINATION STREQUAL "root")
      set(page index.html)
    endif()
    orrerix_web_page(${name} ${page} dialog_page.html.in ${program})
  endif()
endfunction()

# Embeds files into a target (tests use it for their own templates):
#   orrerix_embed(<target> <files...>)
function(orrerix_embed target)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(files)
  foreach(f ${ARGN})
    get_filename_component(a ${f} ABSOLUTE)
    list(APPEND files ${a})
  endforeach()
  string(REPLACE ";" "|" file_arg "${files}")
  add_custom_command(OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DOUT=${generated} "-DFILES=${file_arg}" -P ${ORRERIX_EMBED_SCRIPT}
    DEPENDS ${files} ${ORRERIX_EMBED_SCRIPT} VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()
