# Programs of the Windows build that only the Wine tests run, under
# <build>/wine-tests: the test driver, the setter of the default proxy, an
# accessibility client, builds of the downloaders whose
# services are all the loopback server the test names in its environment
# (wine_download_programs.cmake), and the yardstick of the Wine start-up
# benchmark (bench/minimal_dialog.c). Included by the Windows build's suite
# targets.

set(wine_tests_dir ${CMAKE_BINARY_DIR}/wine-tests)
set(wine_tests_src ${PROJECT_SOURCE_DIR}/tests/windows)

add_executable(orrerix_wine_driver ${wine_tests_src}/driver.cpp)
set_target_properties(orrerix_wine_driver PROPERTIES OUTPUT_NAME driver RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
target_link_options(orrerix_wine_driver PRIVATE -static)
set(wine_programs orrerix_wine_driver)

# Sets the prefix's default proxy, for the download through a proxy.
add_executable(orrerix_set_default_proxy ${wine_tests_src}/set_default_proxy.cpp)
set_target_properties(orrerix_set_default_proxy PROPERTIES OUTPUT_NAME set_default_proxy
                      RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
target_link_libraries(orrerix_set_default_proxy PRIVATE winhttp)
target_link_options(orrerix_set_default_proxy PRIVATE -static)
list(APPEND wine_programs orrerix_set_default_proxy)

# An accessibility client (MSAA) that reads the names of a dialog's fields.
add_executable(orrerix_msaa_names ${wine_tests_src}/msaa_names.cpp)
set_target_properties(orrerix_msaa_names PROPERTIES OUTPUT_NAME msaa_names RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
target_link_libraries(orrerix_msaa_names PRIVATE oleacc ole32 oleaut32)
target_link_options(orrerix_msaa_names PRIVATE -static)
list(APPEND wine_programs orrerix_msaa_names)

# The TLS client's handshake against a stand-in for Schannel.
add_executable(orrerix_tls_handshake_steps ${wine_tests_src}/tls_handshake_steps.cpp)
set_target_properties(orrerix_tls_handshake_steps PROPERTIES OUTPUT_NAME tls_handshake_steps
                      RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
target_link_libraries(orrerix_tls_handshake_steps PRIVATE orrerix_download)
list(APPEND wine_programs orrerix_tls_handshake_steps)

# The sources of `target` as absolute paths.
function(orrerix_absolute_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(result)
  foreach(s ${sources})
    get_filename_component(a ${s} ABSOLUTE BASE_DIR ${dir})
    list(APPEND result ${a})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

include(${wine_tests_src}/wine_download_programs.cmake)

# A plain mingw-w64 dialog program, built with the toolchain's defaults and
# stripped, as a user would get it.
add_executable(orrerix_minimal_dialog WIN32 ${PROJECT_SOURCE_DIR}/bench/minimal_dialog.c
               ${PROJECT_SOURCE_DIR}/bench/minimal_dialog.rc)
set_target_properties(orrerix_minimal_dialog PROPERTIES OUTPUT_NAME minimal_dialog
                      RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
target_link_options(orrerix_minimal_dialog PRIVATE -s)
list(APPEND wine_programs orrerix_minimal_dialog)

# The same program around each dialog program's own resource script, so the
# benchmark also weighs a program against what showing its very dialog costs
# (minimal_<program>.exe; the dialog's id comes from its environment).
get_property(suite_programs GLOBAL PROPERTY ORRERIX_PROGRAMS)
foreach(program ${suite_programs})
  get_target_property(kind ${program} ORRERIX_KIND)
  get_target_property(script ${program} ORRERIX_SCRIPT)
  if(NOT kind STREQUAL "dialog")
    continue()
  endif()
  get_filename_component(script_dir ${script} DIRECTORY)
  add_executable(orrerix_minimal_${program} WIN32 ${PROJECT_SOURCE_DIR}/bench/minimal_dialog.c ${script})
  set_target_properties(orrerix_minimal_${program} PROPERTIES OUTPUT_NAME minimal_${program}
                        RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
  target_include_directories(orrerix_minimal_${program} PRIVATE ${script_dir})
  target_link_options(orrerix_minimal_${program} PRIVATE -s)
  list(APPEND wine_programs orrerix_minimal_${program})
endforeach()

add_custom_target(orrerix_wine_programs DEPENDS ${wine_programs})
